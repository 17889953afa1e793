// Random bodies against every page: each one is answered, refused ones store nothing, and
// the pages go on working afterwards.

#include "archivepages.h"
#include "loginanswer.h"
#include "pagesfixture.h"

#include <functional>
#include <random>

namespace {

/// Bodies built from the pieces the pages look for, mixed with random bytes, so that many
/// of them get past the first checks.
std::string RandomBody(std::mt19937 &random) {
    // Field names the pages read, separators, small numbers, a game file name, a path prefix,
    // "..", markup and line breaks, so that random sequences often put together fields the parsers
    // accept in part.
    static const std::vector<std::string> pieces = {
        "txtcod=",    "txtcod2=",   "txtcod3=",    "txtid=",  "txtply=",
        "txttime=",   "txttab=",    "txtcmd=",     "txtmsg=", "txtmsn=",
        "txtdata=",   "txtlogin=",  "txtpws=",     "arq=",    "msg=",
        "indexpos=",  "act=",       "&",           "=",       "1",
        "2",          "0",          "130",         "1.txt",   "\\xadrez\\games\\",
        "E2E4",       "ping",       "new",         "start",   "end",
        "remove",     "logoff",     "<BR>",        "\r\n",    "..",
        "txtpagina=", "txtrating=", "txtrelogio=", "180+2",   "-1",
    };
    std::string body;
    // A count of 0 to 12 pieces; a count of 0 yields an empty body, so the empty request is sent
    // too.
    const int count = std::uniform_int_distribution(0, 12)(random);
    for (int i = 0; i < count; ++i) {
        // A draw of 0 out of 0..4, about one in five, appends one raw byte anywhere in 0..255,
        // including NUL and bytes above 127; the other draws append a whole piece.
        if (std::uniform_int_distribution(0, 4)(random) == 0)
            body += static_cast<char>(std::uniform_int_distribution(0, 255)(random));
        else
            body +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    return body;
}

/// A valid body with one or two random changes: a byte replaced, a piece cut out, or the
/// end cut off.
std::string MutatedBody(std::string body, std::mt19937 &random) {
    // Zero changes leave the valid body as it is, which keeps bodies that should be accepted in
    // the mix.
    const int changes = std::uniform_int_distribution(0, 2)(random);
    // The loop stops once the body is empty, since an empty body has no position to pick.
    for (int i = 0; i < changes && !body.empty(); ++i) {
        // The body is not empty here, so size() - 1 cannot wrap around.
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, body.size() - 1)(random);
        switch (std::uniform_int_distribution(0, 2)(random)) {
        case 0:
            body[at] = static_cast<char>(std::uniform_int_distribution(0, 255)(random));
            break;
        case 1:
            // erase stops at the end of the string: at the last byte, a length of 4 removes just
            // that byte.
            body.erase(at, std::uniform_int_distribution<std::size_t>(1, 4)(random));
            break;
        default:
            // Keeps only the bytes before the position; a position of 0 empties the body and ends
            // the loop.
            body.resize(at);
        }
    }
    return body;
}

} // namespace

using FuzzTest = PagesFixture;

// Every round feeds one page a body and checks the reply's status class. Refused relay appends
// must leave the stored line count as it was, and the rounds must end with the pages still
// answering a normal ping.
TEST_F(FuzzTest, RandomBodiesAreAnsweredAndRefusalsStoreNothing) {
    const int ana = AddUser("ana", "Ana");
    const int bia = AddUser("bia", "Bia");
    AddStartedGame(ana, bia);
    const std::string a = std::to_string(ana);
    const std::string b = std::to_string(bia);
    // Each entry is a valid body for the page at the same index in pages below. MutatedBody starts
    // from it, so round % pages.size() must pick both.
    const std::vector<std::string> validBodies = {
        "txtlogin=ana&txtpws=senha&",
        "txtcod=" + a + "&act=ping&",
        "txtcod=" + a + "&txtcod2=" + b + "&act=new&",
        "arq=\\xadrez\\games\\1.txt&msg=0-PLAY-E2E4-100&",
        "arq=1.txt&indexpos=0&",
        "txtcod=1.txt&txtid=2&txtmsn=&",
        "txtcod=1.txt&txtid=1&txtply=E2E4&txttime=100&txttab=07#16#&",
        "txtcod=1.txt&txtid=1&txtcmd=130&txtmsg=&",
        "txtcod=1.txt&txtid=1&txtdata=1/1/2026&txttime=10:00&",
        "txtcod=" + a + "&txtpagina=1&",
        "txtcod=1&",
        "txtcod=" + a + "&",
        "txtcod=" + b + "&",
        "txtcod=" + a + "&txtcod2=" + b + "&act=new&txtrelogio=180+2&txtrating=1&",
    };
    ArchivePages archive(database, [] { return 0LL; });
    const std::vector<std::function<PageReply(const std::string &)>> pages = {
        [&](const std::string &b) { return accounts.Login(b, "127.0.0.1"); },
        [&](const std::string &b) { return presencePages.Logs(b); },
        [&](const std::string &b) { return presencePages.Games(b); },
        [&](const std::string &b) { return relay.Append(b); },
        [&](const std::string &b) { return relay.Read(b); },
        [&](const std::string &b) { return game.Poll(b); },
        [&](const std::string &b) { return game.SetMove(b); },
        [&](const std::string &b) { return game.SetCommand(b); },
        [&](const std::string &b) { return game.TimeOver(b); },
        [&](const std::string &b) { return archive.History(b); },
        [&](const std::string &b) { return archive.GamePgn(b); },
        [&](const std::string &b) { return archive.HistoryPgn(b); },
        [&](const std::string &b) { return archive.Ratings(b); },
        [&](const std::string &b) { return presencePages.Games(b); },
    };
    // A fixed seed makes every run send the same 20000 bodies. A failure therefore repeats, and
    // its message prints the offending body.
    std::mt19937 random(20261212);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        // There are 14 pages, an even count, so the page index always has the round's parity.
        // Even-index pages therefore only get mutated bodies, and odd-index pages only random
        // ones. 20000 = 14 × 1428 + 8, so pages 0 to 7 get 1429 rounds and the rest get 1428.
        const std::size_t page = static_cast<std::size_t>(round) % pages.size();
        const std::string body =
            round % 2 ? RandomBody(random) : MutatedBody(validBodies[page], random);
        // Index 3 is relay.Append, the only page whose stored lines are counted.
        const bool append = page == 3;
        // Counts game 1's relay lines from index 0 before the call, the game the valid bodies name
        // as 1.txt.
        const auto linesBefore = append ? database.RelayLines(1, 0)->size() : 0;
        const PageReply reply = pages[page](body);
        // Any other status, such as a 5xx, ends the test at once and prints the status with the
        // body.
        ASSERT_TRUE(reply.status == 200 || (reply.status >= 400 && reply.status < 500))
            << reply.status << " " << body;
        if (reply.status != 200) {
            // A refusal's body is empty, except the login's wait, which the programs show.
            const bool loginWait =
                page == 0 && LoginAnswer::Read(reply.body).kind == LoginAnswer::Reading::Wait;
            EXPECT_TRUE(reply.body.empty() || loginWait) << reply.body;
            if (append) {
                // A refused append must not have stored a line, whatever part of the body it got
                // through.
                EXPECT_EQ(database.RelayLines(1, 0)->size(), linesBefore) << body;
            }
        } else {
            ++accepted;
        }
    }
    // At least one body was accepted, so the rounds reached more than the refusal paths.
    EXPECT_GT(accepted, 0);
    // After all the rounds, ana's ping still lists her name between tabs.
    EXPECT_NE(Ping(ana).find("\tAna\t"), std::string::npos);
}
