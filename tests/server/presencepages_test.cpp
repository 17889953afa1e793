// Presence and invitations as two game centres see them through their pings.

#include "olderlayout.h"
#include "pagesfixture.h"
#include "presencelist.h"
#include "waitingreads.h"

using namespace std::chrono_literals;

namespace {

// One presence line as a ping returns it: code, name, state and game number, tab-separated and
// ended by CRLF; the game is 0 when no invitation joins the two.
std::string Line(int code, const std::string &name, int state, int game) {
    return std::to_string(code) + "\t" + name + "\t" + std::to_string(state) + "\t" +
           std::to_string(game) + "\r\n";
}

} // namespace

class PresencePagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
    }

    PageReply Games(const std::string &body) { return presencePages.Games(body); }

    int ana = 0;
    int bia = 0;
};

TEST_F(PresencePagesTest, TwoUsersInviteAndAcceptThroughThePresenceLines) {
    // A ping lists every user on line, the caller too: Ana alone first, then both once Bia has
    // pinged.
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0));
    EXPECT_EQ(Ping(bia), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, 0));

    // Ana invites Bia: Ana's invitation waits (0), Bia is invited (1).
    const std::string invite =
        "txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia) + "&act=new&";
    EXPECT_EQ(Games(invite).body, "OK");
    const int game = database.OpenGamesOf(ana).at(0).number;
    // Ana's line for Bia has state 0 with the game's number; Bia's line for Ana has state 1.
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, game));
    EXPECT_EQ(Ping(bia), Line(ana, "Ana", 1, game) + Line(bia, "Bia", 0, 0));
    EXPECT_EQ(Games(invite).status, 409) << "a second invitation between the same two";

    // Bia accepts (step 1): Ana sees the acceptance (2); Bia no longer sees an invitation,
    // so her centre does not start a second window.
    const std::string number = std::to_string(game);
    // Here txtcod is the game number and txtcod2 the step; after step 1 Bia's line for Ana drops
    // to 0, 0, and Ana's line for Bia shows state 2.
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=1&act=start&").body, "OK");
    EXPECT_EQ(Ping(bia), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, 0));
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 2, game));
    // The relay opens as soon as the invited player's window starts.
    EXPECT_EQ(relay.Append("arq=" + number + ".txt&msg=Brancas=Ana&").body, "OK");

    // Ana's centre starts its window (step 4): the game leaves both lists.
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=4&act=start&").body, "OK");
    // After step 4 the invitation is gone from both lists; a second step 4 is refused 409, while
    // step 3 still succeeds and leaves the game Started.
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, 0));
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=4&act=start&").status, 409);
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=3&act=start&").body, "OK");
    EXPECT_EQ(database.Game(game)->stage, GameStage::Started);
}

TEST_F(PresencePagesTest, AnInvitationsTimeControlReachesBothPlayersLines) {
    Ping(ana);
    Ping(bia);
    const std::string codes = "txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia);
    // Absurd controls are refused and invite nobody.
    for (const char *bad : {"0+5", "-60+0", "abc", "99999999+0", "600+61", "600+5+5", " 600"}) {
        EXPECT_EQ(Games(codes + "&act=new&txtrelogio=" + bad + "&").status, 400) << bad;
        EXPECT_TRUE(database.OpenGamesOf(ana).empty()) << bad;
    }
    EXPECT_EQ(Games(codes + "&act=new&txtrelogio=600+5&").body, "OK");
    const int game = database.OpenGamesOf(ana).at(0).number;
    // 600+5 is stored in milliseconds: the 600 s base becomes 600 000 and the 5 s increment 5 000.
    EXPECT_EQ(database.Game(game)->control, (TimeControl{600'000, 5'000}));
    // Puts a tab and the control before the closing CRLF, the last two characters, so a line with
    // a clock is the plain line plus a fifth field.
    const auto withClock = [](std::string line) { return line.insert(line.size() - 2, "\t600+5"); };
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + withClock(Line(bia, "Bia", 0, game)));
    EXPECT_EQ(Ping(bia), withClock(Line(ana, "Ana", 1, game)) + Line(bia, "Bia", 0, 0));
    // Bia's acceptance repeats the control she heard: the game keeps it.
    const std::string number = std::to_string(game);
    // An unreadable control in the acceptance is refused; the one repeating 600+5 is taken and
    // kept through step 4.
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=1&act=start&txtrelogio=bad&").status, 400);
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=1&act=start&txtrelogio=600+5&").body, "OK");
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + withClock(Line(bia, "Bia", 2, game)));
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=4&act=start&").body, "OK");
    EXPECT_EQ(database.Game(game)->control, (TimeControl{600'000, 5'000}));

    // A centre that knows no clocks accepts without the field: the game has no clock, and
    // Ana's centre starts its window without one.
    EXPECT_EQ(Games(codes + "&act=new&txtrelogio=300+0&").body, "OK");
    // game + 1 takes the next invitation to get the next number. Accepting without txtrelogio
    // leaves the game with no clock although the invitation said 300+0, and Ana's line for Bia has
    // no fifth field.
    EXPECT_EQ(Games("txtcod=" + std::to_string(game + 1) + "&txtcod2=1&act=start&").body, "OK");
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 2, game + 1));
    EXPECT_EQ(database.Game(game + 1)->control, TimeControl{});
    EXPECT_EQ(Games("txtcod=" + std::to_string(game + 1) + "&txtcod2=4&act=start&").body, "OK");

    // An empty control, like a body without the field, is a game without a clock.
    EXPECT_EQ(Games(codes + "&act=new&txtrelogio=&").body, "OK");
    EXPECT_EQ(Ping(bia), Line(ana, "Ana", 1, game + 2) + Line(bia, "Bia", 0, 0));
}

TEST_F(PresencePagesTest, TheInvitedUserCanDeclineAndTheInviterCanCancel) {
    Games("txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia) + "&act=new&");
    const int game = database.OpenGamesOf(ana).at(0).number;
    // Removal takes the game number; afterwards a late acceptance or a second removal of the same
    // game is refused 409.
    EXPECT_EQ(Games("txtcod=" + std::to_string(game) + "&act=remove&").body, "OK");
    Ping(ana);
    EXPECT_EQ(Ping(bia), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, 0));
    EXPECT_EQ(Games("txtcod=" + std::to_string(game) + "&txtcod2=1&act=start&").status, 409);
    EXPECT_EQ(Games("txtcod=" + std::to_string(game) + "&act=remove&").status, 409);
    // A new invitation is possible again.
    EXPECT_EQ(
        Games("txtcod=" + std::to_string(bia) + "&txtcod2=" + std::to_string(ana) + "&act=new&")
            .body,
        "OK");
}

TEST_F(PresencePagesTest, InvitationsAreBoundedByWhatAPersonPlays) {
    // Open invitations: one to each of many players.
    std::vector<int> others;
    // One account more than Ana may invite at once, so the last invitation is the first over the
    // bound.
    for (int i = 0; i <= GameDatabase::MaximumOpenInvitations; ++i)
        others.push_back(AddUser("u" + std::to_string(i), "Jogador " + std::to_string(i)));
    const auto invite = [this](int from, int to) {
        return Games("txtcod=" + std::to_string(from) + "&txtcod2=" + std::to_string(to) +
                     "&act=new&");
    };
    for (int i = 0; i < GameDatabase::MaximumOpenInvitations; ++i)
        EXPECT_EQ(invite(ana, others[i]).body, "OK") << i;
    EXPECT_EQ(invite(ana, others.back()).status, 409) << "one open invitation too many";
    EXPECT_EQ(invite(bia, others.back()).body, "OK") << "another account is not held back";

    // Invitations per hour: withdrawn at once, they still count.
    for (const GameRecord &game : database.OpenGamesOf(ana))
        EXPECT_EQ(Games("txtcod=" + std::to_string(game.number) + "&act=remove&").body, "OK");
    // The withdrawn invitations still count, so the tally starts at MaximumOpenInvitations; each
    // loop invites Bia and withdraws at once, so the open bound never trips first, until
    // MaximumInvitationsPerHour are sent with the clock standing still.
    int sent = GameDatabase::MaximumOpenInvitations;
    while (sent < GameDatabase::MaximumInvitationsPerHour) {
        ASSERT_EQ(invite(ana, bia).body, "OK") << sent;
        ++sent;
        Games("txtcod=" + std::to_string(database.OpenGamesOf(ana).at(0).number) + "&act=remove&");
    }
    EXPECT_EQ(invite(ana, bia).status, 409) << "one invitation too many in the hour";
}

TEST_F(PresencePagesTest, UsersLeaveWhenTheirPingsStopOrTheyLogOff) {
    Ping(ana);
    Ping(bia);
    // 30 s after her last ping Bia is still listed; 46 s after it she is gone.
    clock.Advance(30s);
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0) + Line(bia, "Bia", 0, 0));
    clock.Advance(16s);
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0));

    Ping(bia);
    Games("txtcod=" + std::to_string(bia) + "&txtcod2=" + std::to_string(ana) + "&act=new&");
    // Bia logs off with an invitation to Ana open: she leaves the list at once and the invitation
    // goes with her.
    EXPECT_EQ(presencePages.Logs("txtcod=" + std::to_string(bia) + "&act=logoff&").body, "OK");
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0));
    EXPECT_TRUE(database.OpenGamesOf(ana).empty()) << "the invitation left with its sender";
}

TEST_F(PresencePagesTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string a = std::to_string(ana);
    const std::string b = std::to_string(bia);
    // A refused Logs body gets an empty reply; a well-formed code without an account is 404, the
    // rest 400, fields out of order included.
    struct Case {
        std::string body;
        int status;
    } logs[] = {
        {"", 400},
        {"txtcod=&act=ping&", 400},
        {"txtcod=abc&act=ping&", 400},
        {"txtcod=-1&act=ping&", 400},
        {"txtcod=" + a + "&act=dance&", 400},
        {"txtcod=999&act=ping&", 404},
        {"act=ping&txtcod=" + a + "&", 400},
    };
    for (const Case &c : logs) {
        const PageReply reply = presencePages.Logs(c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.body, "") << c.body;
    }
    // For Games, a self-invitation, an unreadable or absent partner and an unknown act are 400; an
    // unknown user or game is 404, except start with step 2, which is 400 even for a game that
    // does not exist.
    Case games[] = {
        {"txtcod=" + a + "&txtcod2=" + a + "&act=new&", 400},
        {"txtcod=" + a + "&txtcod2=999&act=new&", 404},
        {"txtcod=" + a + "&txtcod2=x&act=new&", 400},
        {"txtcod=" + a + "&act=new&", 400},
        {"txtcod=77&act=remove&", 404},
        {"txtcod=77&txtcod2=1&act=start&", 404},
        {"txtcod=77&txtcod2=2&act=start&", 400},
        {"txtcod=77&txtcod2=0&txtcod3=" + a + "&act=end&", 404},
        {"txtcod=" + a + "&txtcod2=" + b + "&act=play&", 400},
    };
    for (const Case &c : games)
        EXPECT_EQ(Games(c.body).status, c.status) << c.body;
    EXPECT_TRUE(database.OpenGamesOf(ana).empty());
    EXPECT_EQ(Ping(ana), Line(ana, "Ana", 0, 0));
}

TEST_F(PresencePagesTest, TheEndOfAGameRecordsItsResultOnce) {
    // Ana is white and Bia black. An unknown user in txtcod3 is refused 403, in txtcod2 400.
    const int game = AddStartedGame(ana, bia);
    const std::string number = std::to_string(game);
    const std::string a = std::to_string(ana);
    const std::string b = std::to_string(bia);
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=" + a + "&txtcod3=999&act=end&").status, 403);
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=999&txtcod3=" + a + "&act=end&").status, 400);
    // Bia resigned: Ana's window reports Ana as the winner.
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=" + a + "&txtcod3=" + b + "&act=end&").status,
              409)
        << "before the resignation";
    // Before these lines the report is refused 409; after Bia's ABANDON line, side 1, the same
    // report is taken.
    for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
        EXPECT_EQ(relay.Append("arq=" + number + ".txt&msg=" + line + "&").body, "OK");
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=" + a + "&txtcod3=" + b + "&act=end&").body,
              "OK");
    // A second, differing report is refused 409 and the first result stays.
    EXPECT_EQ(Games("txtcod=" + number + "&txtcod2=0&txtcod3=" + a + "&act=end&").status, 409);
    EXPECT_EQ(database.Game(game)->result, 1);
}

TEST_F(PresencePagesTest, AWaitingPingIsHeldUntilAnInvitationToOrFromTheCallerChanges) {
    WaitingReads waiting(clock, {});
    PresencePages pages(database, presence, &waiting);
    const std::string a = std::to_string(ana);
    const std::string b = std::to_string(bia);
    pages.Logs("txtcod=" + b + "&act=ping&");
    pages.Logs("txtcod=" + a + "&act=ping&");
    const std::string waitingPing = "txtcod=" + b + "&act=ping&espera=25&";
    // With espera=25 a ping may answer nothingNew: the first does not, Ana having come on line
    // since Bia's last list; the second does, nothing having changed; a ping without espera never
    // does.
    EXPECT_FALSE(pages.Logs(waitingPing).nothingNew) << "Ana came on line since";
    EXPECT_TRUE(pages.Logs(waitingPing).nothingNew) << "the list Bia was last given";
    EXPECT_FALSE(pages.Logs("txtcod=" + b + "&act=ping&").nothingNew)
        << "a ping that does not wait";

    std::vector<WaitingReads::Wake> woken;
    const int subject = WaitingReads::PresenceOf(bia);
    // Holds a read of Bia's presence at its current version, ending 25 s on, as a held ping of
    // hers does; the callback records why it woke.
    ASSERT_EQ(waiting.Hold({subject, 0}, waiting.Version(subject), clock.Now() + 25s,
                           [&woken](WaitingReads::Wake why) { woken.push_back(why); }),
              WaitingReads::Held::Yes);
    // Ana's invitation to Bia wakes it with News, and Bia's next waiting ping shows Ana with state
    // 1 and the game's number.
    ASSERT_EQ(pages.Games("txtcod=" + a + "&txtcod2=" + b + "&act=new&").body, "OK");
    EXPECT_EQ(woken, std::vector{WaitingReads::Wake::News});
    const PageReply invited = pages.Logs(waitingPing);
    EXPECT_FALSE(invited.nothingNew);
    EXPECT_NE(invited.body.find(Line(ana, "Ana", 1, database.OpenGamesOf(ana).at(0).number)),
              std::string::npos)
        << invited.body;
}

TEST_F(PresencePagesTest, HeldPingsAreWokenWhenSomeoneComesOnLineOrLeavesAtMostEveryTwoSeconds) {
    WaitingReads waiting(clock, {});
    PresencePages pages(database, presence, &waiting);
    const std::string a = std::to_string(ana);
    pages.Logs("txtcod=" + a + "&act=ping&");
    std::vector<WaitingReads::Wake> woken;
    // As a held ping does: Ana's ping runs, then waits.
    const auto hold = [&] {
        pages.Logs("txtcod=" + a + "&act=ping&");
        const int subject = WaitingReads::PresenceOf(ana);
        ASSERT_EQ(waiting.Hold({subject, 0}, waiting.Version(subject), clock.Now() + 25s,
                               [&woken](WaitingReads::Wake why) { woken.push_back(why); }),
                  WaitingReads::Held::Yes);
    };
    // Called for Ana's arrival before the hold, so the call 3 s later, with nobody new or gone,
    // wakes nothing.
    pages.WakeOnListChange(); // Ana's own arrival
    hold();
    clock.Advance(3s);
    pages.WakeOnListChange();
    EXPECT_TRUE(woken.empty()) << "nobody came or left";

    pages.Logs("txtcod=" + std::to_string(bia) + "&act=ping&");
    pages.WakeOnListChange();
    EXPECT_EQ(woken, std::vector{WaitingReads::Wake::News}) << "Bia came on line";

    hold();
    // Bia's log-off changes the list, but the last wake was just now, so nothing wakes until 2 s
    // have passed.
    pages.Logs("txtcod=" + std::to_string(bia) + "&act=logoff&");
    pages.WakeOnListChange();
    EXPECT_EQ(woken.size(), 1u) << "within two seconds of the last wake";
    clock.Advance(2s);
    pages.WakeOnListChange();
    EXPECT_EQ(woken.size(), 2u) << "Bia left";

    // A user whose pings stopped leaves the list too.
    hold();
    pages.Logs("txtcod=" + std::to_string(bia) + "&act=ping&");
    clock.Advance(3s);
    pages.WakeOnListChange();
    ASSERT_EQ(woken.size(), 3u);
    hold();
    // Bia pinged 3 s before this advance, so her ping is now Lifetime − 1 old and she stays; Ana's
    // fresh ping changes nothing. Two more seconds take Bia's to Lifetime + 1, so she drops and
    // the hold wakes.
    clock.Advance(PresenceRegister::Lifetime - 4s); // Bia pinged 44 s ago, Ana 41 s ago
    pages.Logs("txtcod=" + a + "&act=ping&");
    pages.WakeOnListChange();
    EXPECT_EQ(woken.size(), 3u) << "Ana's own ping changes nothing";
    clock.Advance(2s);
    pages.WakeOnListChange();
    EXPECT_EQ(woken.size(), 4u) << "Bia's pings stopped";
}

TEST(PresenceNames, NamesThatSoundTheSameFromBeforeTheyWereRefusedAreListedWithTheLogins) {
    const std::string path = ::testing::TempDir() + "/xadrez-same-names.db";
    // The database file and the write-ahead-log files SQLite keeps beside it, removed before and
    // after so no earlier run's data is read.
    const std::vector<std::string> files = {path, path + "-wal", path + "-shm"};
    for (const std::string &file : files)
        std::remove(file.c_str());
    {
        // The inner block closes both connections before the file is opened again by a current
        // GameDatabase.
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << database.ErrorText();
        ASSERT_EQ(database.AddUser("ana", "Ana Souza", "-"), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", "-"), GameDatabase::Outcome::Done);
        // The file as a server that did not compare names left it, with a second Ana Souza.
        ASSERT_TRUE(MakeOlderLayout(path, 3));
        SqliteConnection older;
        ASSERT_TRUE(older.Open(path));
        ASSERT_TRUE(older.Execute("INSERT INTO users (login, name, password_hash, login_key)"
                                  " VALUES ('outra', 'ANA  SOUZA', '-', 'outra');"));
    }
    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    FakeClock clock;
    PresenceRegister presence(clock);
    PresencePages pages(database, presence);
    for (const int code : {1, 2, 3})
        pages.Logs("txtcod=" + std::to_string(code) + "&act=ping&");
    // The two names that sound alike are each shown with their login in parentheses; Bia's stands
    // alone.
    EXPECT_EQ(pages.Logs("txtcod=2&act=ping&").body, Line(3, "ANA  SOUZA (outra)", 0, 0) +
                                                         Line(1, "Ana Souza (ana)", 0, 0) +
                                                         Line(2, "Bia", 0, 0));
    for (const std::string &file : files)
        std::remove(file.c_str());
}

TEST(PresenceList, AFullListKeepsTheCallersPartnersAndSharesTheRestByAddress) {
    // Turns seconds into a steady-clock time for each user's time on line: the smaller, the longer
    // on line.
    const auto at = [](int seconds) {
        return std::chrono::steady_clock::time_point{} + 1s * seconds;
    };
    // By name, as the table gives them: three users of address x, one each of y and z, the
    // caller (code 9) and a player the caller knows (code 8), both also on x.
    const std::vector<PresenceRegister::Entry> onLine = {
        {1, "A1", "x", at(3)},       {2, "A2", "x", at(1)}, {3, "A3", "x", at(2)},
        {4, "B", "y", at(5)},        {5, "C", "z", at(4)},  {9, "Eu", "x", at(9)},
        {8, "Parceira", "x", at(9)},
    };
    // When the list is full, caller and partner lead it; the rest of the room is shared in rounds,
    // each giving every address its longest-on-line user not yet taken, and those chosen are
    // listed in the table's order.
    PresenceList list;
    list.caller = 9;
    list.partners = {8};
    const auto codes = [&list, &onLine](std::size_t room) {
        std::string listed;
        for (const auto &entry : list.Lines(onLine, room))
            listed += std::to_string(entry.code);
        return listed;
    };
    EXPECT_EQ(codes(7), "1234598") << "all fit: the table's order";
    // The first round gives each address its user longest on line: A2 of x (since 1), C
    // (since 4), B (since 5); the second, x's next: A3.
    EXPECT_EQ(codes(6), "982345");
    // Room 5 leaves three places: A2, C and B, the first round, shown as 2, 4, 5 in the table's
    // order.
    EXPECT_EQ(codes(5), "98245");
    // Room 4 leaves two: A2 and C, the two longest on line in the first round.
    EXPECT_EQ(codes(4), "9825");
    EXPECT_EQ(codes(2), "98");
    // An invitation to the caller comes first in its address and in its round.
    list.inviters = {4};
    // B's invitation to the caller puts B first in the round, so the two places go to B and A2.
    EXPECT_EQ(codes(4), "9824");
    list.inviters = {1};
    // A1, inviting the caller, goes ahead of A2 within x and leads the round, so C, longest on
    // line of the rest, takes the last place.
    EXPECT_EQ(codes(4), "9815") << "A1 goes before A2 of its address";
}
