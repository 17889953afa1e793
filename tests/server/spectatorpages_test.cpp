// Spectators: a game read by players who do not play it, read only, within the seat limits.

#include "pagesfixture.h"
#include "requestbodies.h"
#include "session.h"
#include "sessionguard.h"
#include "sessiontable.h"
#include "spectatorpages.h"
#include "waitingread.h"
#include "watchstate.h"

class SpectatorPagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        eva = AddUser("eva", "Eva");
        number = AddStartedGame(ana, bia);
        file = std::to_string(number) + ".txt";
    }

    /// A player's relay line, as its window writes it.
    std::string Write(const std::string &line) {
        return relay.Append("arq=" + file + "&msg=" + line + "&").body;
    }
    /// What the session check and the page answer a spectator's body sent with `token`.
    PageReply Watch(const std::string &token, const std::string &body) {
        const WatchRequest request = ReadWatchRequest(body);
        std::optional<int> spectator;
        if (auto refused = guard.Watch(request, token, &spectator))
            return *refused;
        return spectators.Answer(request, spectator);
    }
    PageReply Lines(const std::string &token, long long from, int wait = 0, int game = 0) {
        return Watch(token, RequestBody::Watch(game ? game : number, WatchAct::Lines, from, wait));
    }
    std::optional<WatchState> State(const std::string &token) {
        return ParseWatchState(Watch(token, RequestBody::Watch(number, WatchAct::State)).body);
    }
    std::string Login(int code) { return *sessions.Begin(code); }

    int ana = 0;
    int bia = 0;
    int eva = 0;
    int number = 0;
    std::string file;
    SessionTable sessions{clock};
    SessionGuard guard{sessions, database};
    SpectatorSeats seats{clock};
    SpectatorPages spectators{database, referee, seats};
};

TEST_F(SpectatorPagesTest, ASpectatorReadsTheLinesAndTheStateAndWaitsLikeAPlayer) {
    const std::string token = Login(eva);
    EXPECT_EQ(Lines(token, 0).body, "<NOT>");
    EXPECT_EQ(Write("0-PLAY-E2E4-100"), "OK");
    EXPECT_EQ(Write("1-PLAY-E7E5-100"), "OK");
    EXPECT_EQ(Lines(token, 0).body, "0-PLAY-E2E4-100<BR>1-PLAY-E7E5-100");
    EXPECT_EQ(Lines(token, 1).body, "1-PLAY-E7E5-100");
    EXPECT_TRUE(Lines(token, 2, 25).nothingNew) << "a waiting read is held until a line comes";
    const auto state = State(token);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->stage, WatchState::Playing);
    ASSERT_TRUE(state->clock);
    EXPECT_EQ(*state->clock, *referee.ClockOf(number));
    // An ending the relay does not carry is news for a waiting read, and the state says it.
    EXPECT_EQ(game.SetCommand("txtcod=" + file + "&txtid=2&txtcmd=130&txtmsg=&").body, "OK");
    const PageReply news = Lines(token, 2, 25);
    EXPECT_FALSE(news.nothingNew);
    ASSERT_EQ(news.headers.size(), 1u);
    EXPECT_EQ(news.headers[0].first, WaitingRead::NewsHeader);
    EXPECT_EQ(State(token)->stage, WatchState::Interrupted);
    EXPECT_EQ(State(token)->result, "2");
}

TEST_F(SpectatorPagesTest, ReadingNeverStartsAPlayersClock) {
    const std::string token = Login(eva);
    EXPECT_EQ(Write("0-PLAY-E2E4-100"), "OK");
    clock.Advance(std::chrono::milliseconds(500));
    // However often a spectator reads the move, black's clock waits for black's own read.
    for (int read = 0; read < 5; ++read) {
        EXPECT_EQ(Lines(token, 0).body, "0-PLAY-E2E4-100");
        EXPECT_TRUE(State(token));
    }
    EXPECT_EQ(referee.ClockOf(number)->running, ClockReply::NoneRunning);
    relay.Read("arq=" + file + "&indexpos=0&", 1);
    EXPECT_EQ(referee.ClockOf(number)->running, ClockReply::BlackRunning);
    const ClockReply before = *referee.ClockOf(number);
    EXPECT_EQ(Lines(token, 0).body, "0-PLAY-E2E4-100");
    EXPECT_EQ(*referee.ClockOf(number), before);
}

TEST_F(SpectatorPagesTest, ASpectatorCanSendNothing) {
    const std::string token = Login(eva);
    Write("0-PLAY-E2E4-100");
    // The page has no act that writes; the players' pages refuse a caller who does not play.
    for (const std::string act : {"env", "PLAY", "jogar", "empate", "abandonar", ""}) {
        const PageReply reply =
            Watch(token, "txtcod=" + std::to_string(number) + "&act=" + act + "&indexpos=0&");
        EXPECT_EQ(reply.status, 400) << act;
        EXPECT_EQ(reply.body, "") << act;
    }
    EXPECT_EQ(guard.RelayWrite(ReadRelayWriteRequest("arq=" + file + "&msg=1-PLAY-E7E5-1&"), token)
                  ->status,
              403);
    EXPECT_EQ(guard
                  .GamePage(ReadGamePageRequest("txtcod=" + file + "&txtid=2&txtcmd=130&txtmsg=&",
                                                BodyFields::SetCommand),
                            token, true)
                  ->status,
              403);
    EXPECT_EQ(Lines(token, 0).body, "0-PLAY-E2E4-100") << "the relay holds the players' lines only";
    EXPECT_EQ(State(token)->stage, WatchState::Playing);
}

TEST_F(SpectatorPagesTest, OnlyLoggedInPlayersWhoDoNotPlayTheGameWatchIt) {
    struct Case {
        std::string token;
        int game;
        int status;
    } cases[] = {
        {"", number, Session::NoSessionStatus},
        {"feedfacefeedfacefeedfacefeedface", number, Session::NoSessionStatus},
        {Login(ana), number, 403},
        {Login(bia), number, 403},
        {Login(eva), 9999, 404},
    };
    for (const Case &c : cases) {
        const PageReply reply = Lines(c.token, 0, 0, c.game);
        EXPECT_EQ(reply.status, c.status) << c.token << " " << c.game;
        EXPECT_EQ(reply.body, "");
    }
    // A game still waiting for its invited player has nothing to watch.
    int invited = 0;
    ASSERT_EQ(database.CreateInvitation(ana, eva, &invited), GameDatabase::Outcome::Done);
    EXPECT_EQ(Lines(Login(bia), 0, 0, invited).status, 409);
    // A game its players made private at the invitation is theirs alone.
    int secret = 0;
    ASSERT_EQ(database.CreateInvitation(bia, eva, &secret, {}, false, true),
              GameDatabase::Outcome::Done);
    ASSERT_EQ(database.AcceptInvitation(secret, {}), GameDatabase::Outcome::Done);
    const PageReply refused = Lines(Login(ana), 0, 0, secret);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.refusal, WatchRefusal::Private);
    EXPECT_EQ(Lines(Login(ana), 0, 0, number).status, 403) << "nor does a player watch its own";
    // Without a session check nobody is a spectator.
    EXPECT_EQ(
        spectators
            .Answer(ReadWatchRequest(RequestBody::Watch(number, WatchAct::Lines)), std::nullopt)
            .status,
        403);
}

TEST_F(SpectatorPagesTest, SeatsAreLimitedPerGameAndPerSpectatorAndFreedByLeavingOrLapsing) {
    // One player opens many games at once: the fourth is refused, and leaving one frees it.
    const std::string token = Login(eva);
    std::vector<int> games = {number};
    for (int extra = 0; extra < 3; ++extra)
        games.push_back(
            AddStartedGame(AddUser("w" + std::to_string(extra), "W" + std::to_string(extra)),
                           AddUser("b" + std::to_string(extra), "B" + std::to_string(extra))));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Lines(token, 0, 0, games[i]).status, 200) << i;
    const PageReply refused = Lines(token, 0, 0, games[3]);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.refusal, WatchRefusal::TooManyGames);
    EXPECT_EQ(Watch(token, RequestBody::Watch(games[0], WatchAct::Leave)).body, "OK");
    EXPECT_EQ(Lines(token, 0, 0, games[3]).status, 200);
    // A crowd at one game: the 51st spectator is refused until a seat lapses.
    std::vector<std::string> crowd;
    for (int i = 0; i < 50; ++i)
        crowd.push_back(Login(AddUser("s" + std::to_string(i), "S" + std::to_string(i))));
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(Lines(crowd[i], 0, 0, games[1]).status, 200) << i;
    EXPECT_EQ(seats.Spectators(games[1]), 50u) << "eva and 49 more";
    const PageReply full = Lines(crowd[49], 0, 0, games[1]);
    EXPECT_EQ(full.status, 409);
    EXPECT_EQ(full.refusal, WatchRefusal::GameFull);
    EXPECT_EQ(Lines(crowd[0], 0, 0, games[1]).status, 200) << "a seated spectator reads on";
    // Everyone but crowd[0] stops reading: their seats lapse.
    clock.Advance(std::chrono::seconds(40));
    EXPECT_EQ(Lines(crowd[0], 0, 0, games[1]).status, 200);
    clock.Advance(std::chrono::seconds(30));
    EXPECT_EQ(seats.Spectators(games[1]), 1u);
    EXPECT_EQ(Lines(crowd[49], 0, 0, games[1]).status, 200);
}

TEST_F(SpectatorPagesTest, AnEndingIsReadByTheSpectator) {
    const std::string token = Login(eva);
    for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
        EXPECT_EQ(Write(line), "OK");
    EXPECT_EQ(Lines(token, 2).body, "1-ABANDON-");
    const auto state = State(token);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->stage, WatchState::Over);
    EXPECT_EQ(state->result, "1");
    ASSERT_TRUE(state->clock);
    EXPECT_EQ(state->clock->running, ClockReply::NoneRunning);
}

TEST(WatchState, RepliesAreWrittenAndReadBack) {
    const ClockReply clock{TimeControl{600000, 5000}, 590000, 600000, ClockReply::BlackRunning};
    const WatchState states[] = {
        {WatchState::Playing, "", "", clock},
        {WatchState::Over, "1", "tempo", clock},
        {WatchState::Over, "3", "abortada", std::nullopt},
        {WatchState::Interrupted, "2", "", std::nullopt},
        {WatchState::Cancelled, "", "", std::nullopt},
    };
    for (const WatchState &state : states)
        EXPECT_EQ(ParseWatchState(WriteWatchState(state)), state) << WriteWatchState(state);
    EXPECT_EQ(WriteWatchState(states[1]), "fim|1|tempo|600+5|590000|600000|2");
    for (const char *bad : {"", "jogando", "acabou||", "fim|4|", "fim||", "interrompida|0|",
                            "jogando|1|", "jogando|||x|1|2|0"})
        EXPECT_FALSE(ParseWatchState(bad)) << bad;
}

TEST(SpectatorSeatsCrowd, ManySpectatorsKeepTheirSeatsByReadingAndLoseThemInTheOrderTheyStopped) {
    // A club event: thousands of listeners on a few hundred boards, each reading every few
    // seconds. Every read looks for lapsed seats; it must cost the seats it frees, not a walk
    // over every seat of every listener, or the server would stall under the crowd.
    FakeClock clock;
    SpectatorSeats seats(clock,
                         {.perGame = 1000, .perSpectator = 3, .lapse = std::chrono::seconds(60)});
    constexpr int Listeners = 20000;
    constexpr int Boards = 300;
    const auto boardOf = [](int listener, int nth) { return (listener * 7 + nth * 101) % Boards; };
    for (int listener = 0; listener < Listeners; ++listener) {
        for (int nth = 0; nth < 3; ++nth)
            ASSERT_EQ(seats.Take(boardOf(listener, nth), listener), "") << listener;
        // The crowd arrives over 40 s.
        if (listener % 500 == 499)
            clock.Advance(std::chrono::seconds(1));
    }
    std::size_t seated = 0;
    for (int board = 0; board < Boards; ++board)
        seated += seats.Spectators(board);
    EXPECT_EQ(seated, 3u * Listeners);
    // The even listeners read on; the odd ones closed their windows without a word.
    clock.Advance(std::chrono::seconds(30));
    for (int listener = 0; listener < Listeners; listener += 2)
        for (int nth = 0; nth < 3; ++nth)
            ASSERT_EQ(seats.Take(boardOf(listener, nth), listener), "") << listener;
    // 70 s after the first arrived, those who came in the first 11 s (0 to 10) and left have
    // lapsed.
    constexpr int OddStillSeated = (Listeners - 11 * 500) / 2;
    seated = 0;
    for (int board = 0; board < Boards; ++board)
        seated += seats.Spectators(board);
    EXPECT_EQ(seated, 3u * (Listeners / 2 + OddStillSeated));
    clock.Advance(std::chrono::seconds(45));
    seated = 0;
    for (int board = 0; board < Boards; ++board)
        seated += seats.Spectators(board);
    EXPECT_EQ(seated, 3u * Listeners / 2) << "every listener who stopped reading has lapsed";
    // A lapsed listener comes back to other boards: its old seats hold it no longer.
    for (int nth = 0; nth < 3; ++nth)
        EXPECT_EQ(seats.Take(boardOf(1, nth + 3), 1), "");
    // One who leaves is gone at once, and leaving twice changes nothing.
    const std::size_t before = seats.Spectators(boardOf(0, 0));
    seats.Leave(boardOf(0, 0), 0);
    seats.Leave(boardOf(0, 0), 0);
    EXPECT_EQ(seats.Spectators(boardOf(0, 0)), before - 1);
    EXPECT_EQ(seats.Take(boardOf(0, 0), 0), "");
}
