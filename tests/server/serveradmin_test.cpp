// xadrez-admin's account and game commands: the real program on the database of a real
// server that is serving, which must notice each change at once.

#include "adminrun.h"
#include "livefigures.h"
#include "loginanswer.h"
#include "rawhttp.h"
#include "requestbodies.h"
#include "serverprocess.h"
#include "session.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// Runs xadrez-admin on `database` with `arguments` (already quoted for the shell).
AdminRun Admin(const std::string &database, const std::string &arguments) {
    // The database path is single-quoted here, while the arguments are passed as given, so callers
    // quote names with spaces themselves, as the rename cases do.
    return RunAdminProgram("--db '" + database + "' " + arguments);
}

// Starts a real server with sessions, then registers and logs in Ana and Bia; ana and bia hold
// their session tokens, and as the first accounts they get codes 1 and 2, which the pings and
// StartedGame use.
class ServerAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.sessions = true;
        // ErrorText tells why the start failed; without a server every later request would fail
        // with a less clear message.
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        ana = Register("ana", "Ana");
        bia = Register("bia", "Bia");
    }

    RawReply Post(const std::string &token, const std::string &target, const std::string &body) {
        // A new connection for each request, carrying the given token; login and registration pass
        // an empty one because they come before any session.
        RawHttp http(server.Port());
        http.session = token;
        return http.Post(target, body);
    }

    RawReply Login(const std::string &login, const std::string &password) {
        return Post("", "/xadrez/login.asp", RequestBody::Login(login, password));
    }

    /// Registers through the browser's page and logs in; the session token.
    std::string Register(const std::string &login, const std::string &name) {
        // The registration reply is not read; only the login that follows is read for the token.
        Post("", "/login/log_frm.asp?act=add",
             "txtlogin=" + login + "&txtnome=" + name + "&txtpws=segredo1&txtpws2=segredo1");
        return LoginAnswer::Read(Login(login, "segredo1").body).session;
    }

    AdminRun RunAdmin(const std::string &arguments) {
        return Admin(server.DatabasePath(), arguments);
    }

    /// The number of a game ana invited bia to, accepted and started by both.
    std::string StartedGame() {
        const std::string anaCode = "1", biaCode = "2";
        Post(ana, "/xadrez/logs.asp", RequestBody::Ping(1));
        EXPECT_EQ(Post(ana, "/xadrez/games.asp", RequestBody::Invite(1, 2)).body, "OK");
        // Bia's ping lists pending invitations as lines of tab-separated fields ending in CRLF;
        // the line that begins with Ana's code carries the game number in its last field, so
        // "1\tAna\t7" would give game "7".
        const std::string ping = Post(bia, "/xadrez/logs.asp", RequestBody::Ping(2)).body;
        const std::size_t line = ping.find(anaCode + "\t");
        const std::string fields = ping.substr(line, ping.find("\r\n", line) - line);
        const std::string game = fields.substr(fields.rfind('\t') + 1);
        // Both players' Start must answer OK before the game counts as started for the tests that
        // use it.
        EXPECT_EQ(Post(bia, "/xadrez/games.asp", RequestBody::Start(std::stoi(game), 1)).body,
                  "OK");
        EXPECT_EQ(Post(ana, "/xadrez/games.asp", RequestBody::Start(std::stoi(game), 4)).body,
                  "OK");
        return game;
    }

    ServerProcess server;
    std::string ana;
    std::string bia;
};

/// No line of the program may hold a password or a session.
void ExpectNoSecret(const AdminRun &run, const std::vector<std::string> &secrets) {
    // Only the standard output is searched; the one-time password test expects the password on the
    // error stream.
    for (const std::string &secret : secrets)
        EXPECT_EQ(run.output.find(secret), std::string::npos) << run.output;
}

TEST_F(ServerAdminTest, AWrongLoginGameOrArgumentIsRefusedAndChangesNothing) {
    // The account list before any refused command, compared at the end to show that nothing
    // changed.
    const AdminRun before = RunAdmin("contas");
    ASSERT_EQ(before.status, 0) << before.errors;
    const std::string game = StartedGame();
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 1 is a refusal of a well-formed command and 2 a wrong command or argument count; each
    // message is matched as a substring of the error stream.
    const Case cases[] = {
        {"desativar nobody", 1, "no account has the login \"nobody\""},
        {"reativar nobody", 1, "no account has the login \"nobody\""},
        {"nova-senha nobody", 1, "no account has the login \"nobody\""},
        {"renomear nobody Nome", 1, "no account has the login \"nobody\""},
        {"renomear bia ''", 1, "Escreva seu nome."},
        {"renomear bia '1 Bia'", 1, "O nome deve começar com uma letra."},
        {"renomear bia 'A\"B'", 1, "aspas"},
        {"renomear bia ANA", 1, "sounds the same as another player's name"},
        {"encerrar-partida 999 brancas", 1, "there is no game 999"},
        {"encerrar-partida -1 brancas", 1, "not a game number: \"-1\""},
        {"encerrar-partida " + game + " talvez", 1, "not a result: \"talvez\""},
        {"encerrar-partida " + game, 2, "encerrar-partida takes other arguments"},
        {"desativar", 2, "desativar takes other arguments"},
        {"contas a b", 2, "contas takes other arguments"},
        {"apagar ana", 2, "unknown command: apagar"},
    };
    for (const Case &c : cases) {
        const AdminRun run = RunAdmin(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos)
            << c.arguments << ": " << run.errors;
        // A refused command writes nothing to the standard output.
        EXPECT_EQ(run.output, "") << c.arguments;
    }
    EXPECT_EQ(RunAdmin("contas").output, before.output);
    // A fresh login shows the account still works after all the refused commands against it.
    ana = LoginAnswer::Read(Login("ana", "segredo1").body).session;
    EXPECT_FALSE(ana.empty()) << "the account still logs in";
    // The started game still takes a move, so the refused encerrar-partida calls did not end it.
    EXPECT_EQ(Post(ana, "/includes/env.asp",
                   RequestBody::RelayWrite("\\xadrez\\games\\" + game + ".txt", "0-PLAY-E2E4-100"))
                  .body,
              "OK")
        << "the game goes on";

    // A database path that does not exist must be reported, and the program must not create the
    // file while finding it missing.
    const std::string missing = server.Folder() + "/nothing.db";
    const AdminRun noFile = Admin(missing, "contas");
    EXPECT_EQ(noFile.status, 1);
    EXPECT_NE(noFile.errors.find("no database file at"), std::string::npos);
    EXPECT_FALSE(std::ifstream(missing)) << "no empty database is made";
}

TEST_F(ServerAdminTest, AccountsAreListedAndSearchedByLoginOrName) {
    // Carla is registered third, so she gets code 3.
    Register("carla", "Maria Clara");
    const AdminRun all = RunAdmin("contas");
    EXPECT_EQ(all.status, 0);
    // Each account line holds code, login, name and state, tab-separated, with more fields after
    // the state.
    EXPECT_NE(all.output.find("1\tana\tAna\tativa\t"), std::string::npos) << all.output;
    EXPECT_NE(all.output.find("3\tcarla\tMaria Clara\tativa\t"), std::string::npos);
    EXPECT_NE(all.output.find("xadrez-admin: contas: 3 account(s)\n"), std::string::npos);
    // The search ignores case and also matches names: CLAR finds Maria Clara by her name, while
    // her login carla does not contain it.
    const AdminRun found = RunAdmin("contas CLAR");
    EXPECT_EQ(found.output.find("\tana\t"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find("\tcarla\t"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find("1 account(s) matching \"CLAR\""), std::string::npos);
    EXPECT_NE(RunAdmin("contas bi").output.find("\tbia\t"), std::string::npos);
}

TEST_F(ServerAdminTest, ADisabledAccountsSessionEndsAtOnceAndItsLoginSaysWhy) {
    // A working ping before disabling shows that the refusal afterwards comes from the disabling.
    ASSERT_EQ(Post(ana, "/xadrez/logs.asp", RequestBody::Ping(1)).status, 200);
    const AdminRun disabled = RunAdmin("desativar ana");
    EXPECT_EQ(disabled.status, 0) << disabled.errors;
    EXPECT_EQ(disabled.output, "xadrez-admin: desativar: account ana (1) disabled; its sessions "
                               "are ended\n");
    // Neither Ana's session token nor her password appears in the output.
    ExpectNoSecret(disabled, {ana, "segredo1"});

    const RawReply ping = Post(ana, "/xadrez/logs.asp", RequestBody::Ping(1));
    // The server was not restarted, so the ended session shows that it sees the change in the
    // database while serving.
    EXPECT_EQ(ping.status, Session::NoSessionStatus) << "the running server ended the session";
    EXPECT_EQ(ping.body, "");
    // Bia's session is untouched by Ana's disabling.
    EXPECT_EQ(Post(bia, "/xadrez/logs.asp", RequestBody::Ping(2)).status, 200);
    const RawReply login = Login("ana", "segredo1");
    EXPECT_EQ(login.body, "DISABLED\tEsta conta foi desativada pelo administrador do servidor.");
    EXPECT_EQ(LoginAnswer::Read(login.body).kind, LoginAnswer::Reading::Disabled);
    // A wrong password gets NOPASS and not DISABLED, so the disabled state is told only to someone
    // who knows the password.
    EXPECT_EQ(Login("ana", "errada").body, "NOPASS") << "only the right password learns it";

    // The state field of the listing changes from ativa to desativada.
    EXPECT_NE(RunAdmin("contas ana").output.find("\tdesativada\t"), std::string::npos);
    EXPECT_EQ(RunAdmin("reativar ana").status, 0);
    EXPECT_EQ(LoginAnswer::Read(Login("ana", "segredo1").body).kind,
              LoginAnswer::Reading::Accepted);
}

TEST_F(ServerAdminTest, AOneTimePasswordMustBeChangedAtTheNextLogin) {
    const AdminRun reset = RunAdmin("nova-senha ana");
    ASSERT_EQ(reset.status, 0) << reset.errors;
    const std::string prefix = "one-time password: ";
    // The password comes on the error stream after the prefix; eight characters are taken, and the
    // assert on the whole stream shows that nothing else follows them.
    ASSERT_EQ(reset.errors.rfind(prefix, 0), 0u) << reset.errors;
    const std::string password = reset.errors.substr(prefix.size(), 8);
    ASSERT_EQ(reset.errors, prefix + password + "\n");
    EXPECT_EQ(reset.output, "xadrez-admin: nova-senha: account ana (1) has a one-time password; "
                            "the next login must change it\n");
    ExpectNoSecret(reset, {password});

    // The old password stopped working once the one-time one was set.
    EXPECT_EQ(Login("ana", "segredo1").body, "NOPASS");
    const RawReply must = Login("ana", password);
    EXPECT_EQ(must.body, "NEWPASS\tEsta senha é provisória. Escolha agora uma senha nova, de 4 a "
                         "8 caracteres.");
    EXPECT_EQ(LoginAnswer::Read(must.body).kind, LoginAnswer::Reading::MustChangePassword);

    const auto change = [&](const std::string &old, const std::string &fresh) {
        return Post("", "/xadrez/senha.asp", RequestBody::PasswordChange("ana", old, fresh)).body;
    };
    // A two-character new password gets BADNEW and a wrong old one gets NOPASS; neither spends the
    // one-time password, as the change that follows shows.
    EXPECT_EQ(change(password, "ab"), "BADNEW\tA senha deve ter de 4 a 8 caracteres.");
    EXPECT_EQ(change("errada", "nova1234"), "NOPASS");
    const LoginAnswer::Reading changed = LoginAnswer::Read(change(password, "nova1234"));
    ASSERT_EQ(changed.kind, LoginAnswer::Reading::Accepted);
    // A successful change also logs in, giving code 1 and a session that works at once.
    EXPECT_EQ(changed.code, 1);
    EXPECT_EQ(Post(changed.session, "/xadrez/logs.asp", RequestBody::Ping(1)).status, 200);
    EXPECT_EQ(Login("ana", password).body, "NOPASS") << "the one-time password is spent";
    EXPECT_EQ(LoginAnswer::Read(Login("ana", "nova1234").body).kind,
              LoginAnswer::Reading::Accepted);
}

TEST_F(ServerAdminTest, ARenameKeepsTheLookAlikeRuleAndTheOthersSeeTheNewName) {
    // Leading and trailing spaces are trimmed from the new name and the inner space is kept.
    const AdminRun renamed = RunAdmin("renomear bia '  Beatriz Lima '");
    EXPECT_EQ(renamed.status, 0) << renamed.errors;
    EXPECT_EQ(renamed.output,
              "xadrez-admin: renomear: account bia (2) renamed from \"Bia\" to \"Beatriz Lima\"\n");
    Post(bia, "/xadrez/logs.asp", RequestBody::Ping(2));
    // Ana's ping after Bia's carries the new name, so the running server sees the rename without a
    // restart.
    EXPECT_NE(Post(ana, "/xadrez/logs.asp", RequestBody::Ping(1)).body.find("Beatriz Lima"),
              std::string::npos);
    // The look-alike check leaves out the account's own name, so Bia may change case, but Ana may
    // not take a name that matches Bia's apart from case.
    EXPECT_EQ(RunAdmin("renomear bia 'beatriz lima'").status, 0) << "its own name may change case";
    EXPECT_EQ(RunAdmin("renomear ana 'BEATRIZ LIMA'").status, 1);
}

TEST_F(ServerAdminTest, AStuckGameEndsWithTheStatedResultForTheRefereeAndBothPlayers) {
    const std::string game = StartedGame();
    const std::string relay = "\\xadrez\\games\\" + game + ".txt";
    // One move is written first, so the game being ended has begun.
    ASSERT_EQ(
        Post(ana, "/includes/env.asp", RequestBody::RelayWrite(relay, "0-PLAY-E2E4-100")).body,
        "OK");
    const AdminRun ended = RunAdmin("encerrar-partida " + game + " pretas");
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_EQ(ended.output, "xadrez-admin: encerrar-partida: game " + game + " ended: pretas\n");
    // pretas reads as 150||2 in both players' polls.
    EXPECT_EQ(Post(ana, "/xadrez/chgetlance.asp", RequestBody::Poll(game + ".txt", true)).body,
              "150||2");
    EXPECT_EQ(Post(bia, "/xadrez/chgetlance.asp", RequestBody::Poll(game + ".txt", false)).body,
              "150||2");
    // Any status of 400 or above passes, since the exact refusal is not checked.
    EXPECT_GE(
        Post(bia, "/includes/env.asp", RequestBody::RelayWrite(relay, "1-PLAY-E7E5-100")).status,
        400)
        << "the referee takes no more moves";
    // A game that is already over cannot be ended again with another result.
    EXPECT_EQ(RunAdmin("encerrar-partida " + game + " brancas").status, 1) << "already over";

    const std::string other = StartedGame();
    // Annulled as the referee annuls a game whose first moves were not made: nobody won.
    EXPECT_EQ(RunAdmin("encerrar-partida " + other + " anulada").status, 0);
    // anulada reads as 150||3|abortada to both players.
    EXPECT_EQ(Post(ana, "/xadrez/chgetlance.asp", RequestBody::Poll(other + ".txt", true)).body,
              "150||3|abortada");
    EXPECT_EQ(Post(bia, "/xadrez/chgetlance.asp", RequestBody::Poll(other + ".txt", false)).body,
              "150||3|abortada");
    EXPECT_GE(Post(ana, "/includes/env.asp",
                   RequestBody::RelayWrite("\\xadrez\\games\\" + other + ".txt", "0-PLAY-E2E4-1"))
                  .status,
              400);
}

} // namespace

TEST_F(ServerAdminTest, TheLiveFiguresComeFromTheServingServer) {
    StartedGame();
    // cifras takes the port of the serving server; with both players on line and one game started
    // it reports 2 and 1.
    const AdminRun figures = RunAdmin("cifras " + std::to_string(server.Port()));
    ASSERT_EQ(figures.status, 0) << figures.errors;
    EXPECT_TRUE(figures.output.starts_with("xadrez-admin: cifras: players on line 2, games live 1,"
                                           " requests per second "))
        << figures.output;
    EXPECT_NE(figures.output.find(" bytes\n"), std::string::npos) << figures.output;
    // Port 1 has no server here, so the metrics page cannot be read and the status is 1; a port
    // that is not a number is an argument error with status 2.
    const AdminRun nobody = RunAdmin("cifras 1");
    EXPECT_EQ(nobody.status, 1);
    EXPECT_NE(nobody.errors.find("does not answer its metrics page"), std::string::npos)
        << nobody.errors;
    EXPECT_EQ(RunAdmin("cifras porta").status, 2);
}

TEST(LiveFigures, AreReadFromTheMetricsPage) {
    // requests adds up every xadrez_requests_total line whatever its labels, 7 plus 5 giving 12,
    // and the HELP line is skipped.
    const auto figures = ReadLiveFigures("# HELP xadrez_requests_total Replies.\n"
                                         "xadrez_requests_total{page=\"/a\",status=\"200\"} 7\n"
                                         "xadrez_requests_total{page=\"/b\",status=\"403\"} 5\n"
                                         "xadrez_players_on_line 3\n"
                                         "xadrez_games_live 1\n"
                                         "xadrez_database_bytes 40960\n");
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->requests, 12);
    EXPECT_EQ(figures->playersOnLine, 3);
    EXPECT_EQ(figures->gamesLive, 1);
    EXPECT_EQ(figures->databaseBytes, 40960);
    // A value that is not a number makes the whole read fail, and so does empty text.
    EXPECT_FALSE(ReadLiveFigures("xadrez_players_on_line 3\nxadrez_games_live x\n"));
    EXPECT_FALSE(ReadLiveFigures(""));
}
