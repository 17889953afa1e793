// The real program's log: one line per event on standard error, naming the logins, the
// games and the refusals, and never a password or a session token.

#include "rawhttp.h"
#include "requestbodies.h"
#include "serverprocess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

/// Registers through the browser's page and logs in; the session token of the reply.
std::string RegisterAndLogIn(const ServerProcess &server, const std::string &login) {
    // A fresh client without a session token, so registration and login go through as a newcomer's
    // would.
    const RawHttp http(server.Port());
    EXPECT_EQ(http.Post("/login/log_frm.asp?act=add", "txtlogin=" + login + "&txtnome=" + login +
                                                          "&txtpws=segredo1&txtpws2=segredo1")
                  .status,
              200);
    const std::string reply =
        http.Post("/xadrez/login.asp", "txtlogin=" + login + "&txtpws=segredo1&").body;
    // The token is the text after the login reply's last tab; the test then expects 32 characters
    // for Ana's.
    return reply.substr(reply.rfind('\t') + 1);
}

// Each call makes its own client carrying the given token, so the request is made as that user.
RawReply PostAs(const ServerProcess &server, const std::string &token, const std::string &target,
                const std::string &body) {
    RawHttp http(server.Port());
    http.session = token;
    return http.Post(target, body);
}

} // namespace

TEST(ServerLog, ALoginAGameAndAThrottledGuesserAreLoggedWithoutPasswordsOrTokens) {
    ServerProcess server;
    server.sessions = true;
    // The log goes to a file in the server's folder, read back only after the server stops.
    server.logFile = server.Folder() + "/log.txt";
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const std::string ana = RegisterAndLogIn(server, "ana");
    const std::string bia = RegisterAndLogIn(server, "bia");
    ASSERT_EQ(ana.size(), 32u);
    // Ana and Bia are taken as users 1 and 2 of the fresh database, and their game as game 1, the
    // relay file below.
    ASSERT_EQ(PostAs(server, ana, "/xadrez/games.asp", RequestBody::Invite(1, 2)).body, "OK");
    ASSERT_EQ(
        PostAs(server, bia, "/xadrez/games.asp", RequestBody::Start(1, StartStep::Accepted)).body,
        "OK");
    const std::string relay = "arq=\\xadrez\\games\\1.txt&msg=";
    ASSERT_EQ(PostAs(server, ana, "/includes/env.asp", relay + "0-PLAY-E2E4-1&").body, "OK");
    ASSERT_EQ(PostAs(server, bia, "/includes/env.asp", relay + "1-PLAY-E7E5-1&").body, "OK");
    // Bia abandons after one move each, which the log must report as white's win.
    ASSERT_EQ(PostAs(server, bia, "/includes/env.asp", relay + "1-ABANDON-&").body, "OK");
    // Someone guesses Ana's password from another address until the server makes them wait.
    RawHttp guesser(server.Port());
    // Guesses come from another address, which the expected refusal line names.
    guesser.sourceAddress = "127.0.0.3";
    for (int guess = 0; guess < 8; ++guess)
        guesser.Post("/xadrez/login.asp",
                     "txtlogin=ana&txtpws=chute" + std::to_string(guess) + "&");
    // Stopping first lets the "stopped" line be written before the file is read.
    EXPECT_EQ(server.Stop(), 0);

    std::ifstream file(server.logFile);
    std::stringstream read;
    read << file.rdbuf();
    const std::string log = read.str();
    // Each event is found as a substring; those ending in a newline must close their line there.
    for (const char *event : {"xadrez-server: started, listening on 127.0.0.1:",
                              "xadrez-server: login \"ana\" from 127.0.0.1\n",
                              "xadrez-server: login \"bia\" from 127.0.0.1\n",
                              "xadrez-server: game 1 started: \"ana\" (white) against \"bia\" "
                              "(black), no clock\n",
                              "xadrez-server: game 1 ended: white won",
                              "xadrez-server: refused: login throttled after wrong passwords "
                              "(\"ana\" from 127.0.0.3)",
                              "xadrez-server: stopped\n"})
        EXPECT_NE(log.find(event), std::string::npos) << event << "\nin:\n" << log;
    // Neither password, any guess's prefix nor either token may appear anywhere in the log.
    for (const std::string &secret : {std::string("segredo1"), std::string("chute"), ana, bia})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\nin:\n" << log;
}
