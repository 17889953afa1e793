// Games with a clock between two real game windows (ktchess processes, each on an X server of
// its own) through a real xadrez-server whose clocks run faster, so that a game's minute
// passes in seconds. The server's clock decides; what each window says is read from its
// speech log, what the server decided from its game and clock pages.
#include "clockreply.h"
#include "gamewindowprocess.h"
#include "pagefetch.h"
#include "pages.h"
#include "requestbodies.h"
#include "serveraccounts.h"
#include "serverprocess.h"
#include "timecontrolwords.h"
#include "twoplayergame.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const TimeControl OneMinute{60'000, 0};
/// The windows' game pages are polled every 5 s; a reply may wait on a busy machine.
constexpr int OnePollMs = 5000 + 3000;
constexpr int QuickRelayMs = 100;

/// The game pages' answer once white's time has run out: black won ("2"), on time.
const QString BlackWonOnTime = "150||2|tempo";
const QString WhiteTurn = "vez das brancas";
const QString BlackTurn = "vez das pretas";
const QString WhiteLost = "Seu tempo acabou. Você perdeu por tempo.";
const QString BlackWon = "O tempo de Ana Maria acabou. Você venceu por tempo.";

/// Ana (white, she invites) and João (black) on a server whose clocks run `clockSpeed`
/// times faster.
class ClockGame : public TwoPlayerGame {
protected:
    /// Starts the server, its clocks `clockSpeed` times faster, and makes the game: Ana
    /// invites under `invited`, João's centre accepts repeating `accepted`.
    void MakeGame(int clockSpeed, const TimeControl &invited, const TimeControl &accepted) {
        // Each first move keeps a real minute: opening two windows under load takes seconds.
        server.extraArguments = {"--clock-speed", std::to_string(clockSpeed),
                                 "--first-move-seconds", std::to_string(60 * clockSpeed)};
        TwoPlayerGame::MakeGame(invited, accepted);
    }

    /// Starts one player's window and waits until it has started the game.
    static std::unique_ptr<GameWindowProcess> Open(const QStringList &parameters,
                                                   const QString &site) {
        auto window = std::make_unique<GameWindowProcess>(parameters, site, site, QuickRelayMs);
        EXPECT_TRUE(window->Problem().isEmpty()) << window->Problem().toStdString();
        const QString colour = parameters[0] == "0" ? "brancas" : "pretas";
        EXPECT_TRUE(window->WaitForWindow("^Zidodi - partida com " + parameters[4] +
                                          " - você joga com as " + colour))
            << window->WindowTitles().join(" / ").toStdString();
        // A window started mid-game may say the moves it reads right after the greeting.
        EXPECT_TRUE(window->WaitToHear("inicio.wav")) << window->Heard().join(' ').toStdString();
        return window;
    }

    /// Starts both windows and turns their text-move entries on.
    void OpenBoth(const std::optional<QString> &clock) {
        white = Open(Parameters(true, clock), site);
        black = Open(Parameters(false, clock), site);
        TextMoves();
    }

    /// The game's clock page as white's window reads it.
    std::optional<ClockReply> ServerClock() const {
        const TPageReply reply = PostPage(
            site + ServerPage::Clock,
            QString::fromStdString(RequestBody::Clock((game + ".txt").toStdString(), true)), 5000);
        return ParseClockReply(reply.body.toStdString());
    }

    /// The game page's answer to a side's poll.
    QString GamePage(bool playerWhite) const {
        return PostPage(site + ServerPage::Poll,
                        QString::fromStdString(
                            RequestBody::Poll((game + ".txt").toStdString(), playerWhite)),
                        5000)
            .body;
    }

    /// The texts a window has handed to the screen reader that begin with `start`.
    static QStringList HeardStarting(const GameWindowProcess &window, const QString &start) {
        QStringList texts;
        for (const QString &heard : window.Heard())
            if (heard.startsWith(start))
                texts.append(heard);
        return texts;
    }

    /// Presses F12 and returns the clock in words it says.
    static QString SaidClock(GameWindowProcess &window, const QString &start) {
        const qsizetype before = HeardStarting(window, start).size();
        window.Press({"F12"});
        WaitUntil([&] { return HeardStarting(window, start).size() > before; }, 10000);
        return HeardStarting(window, start).value(before);
    }
};

} // namespace

TEST_F(ClockGame, WhiteRunsOutAndBothWindowsHearItFromTheServerWithinOnePoll) {
    // A game minute in six real seconds: time enough for black's reply under load.
    MakeGame(10, OneMinute, OneMinute);
    OpenBoth("60+0");
    Play(*white, *black, "e2e4", BlackTurn);
    Play(*black, *white, "e7e5", WhiteTurn);
    // White thinks for ever. Until the server's clock says white's time is up, neither window
    // has ended the game.
    std::optional<ClockReply> clock;
    const auto ended = [&](const GameWindowProcess &window) {
        return !HeardStarting(window, "Seu tempo").isEmpty() ||
               !HeardStarting(window, "O tempo de").isEmpty();
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            // What the windows heard is read before the server's clock: a window may take
            // the server's decision between the two, never before.
            const bool heardEnd = ended(*white) || ended(*black);
            clock = ServerClock();
            const bool decided = clock && clock->running != ClockReply::WhiteRunning;
            EXPECT_FALSE(heardEnd && !decided) << "a window ended the game before the server";
            return decided;
        },
        20000));
    // Reading the clock page decides the time-out the moment the time is up.
    EXPECT_EQ(clock->whiteMs, 0);
    EXPECT_GT(clock->blackMs, 0);
    EXPECT_EQ(clock->running, ClockReply::NoneRunning);
    EXPECT_EQ(GamePage(true), BlackWonOnTime);
    EXPECT_EQ(GamePage(false), BlackWonOnTime);
    QElapsedTimer sinceTimeOut;
    sinceTimeOut.start();
    // Both hear it in words at their next game-page poll.
    EXPECT_TRUE(white->WaitToHearText(WhiteLost, OnePollMs))
        << white->Heard().join(' ').toStdString();
    EXPECT_TRUE(black->WaitToHearText(BlackWon, OnePollMs - sinceTimeOut.elapsed()))
        << black->Heard().join(' ').toStdString();
    EXPECT_TRUE(white->Answer("Final de jogo"));
    EXPECT_TRUE(black->Answer("Vencedor"));
    // Both windows stay after the ending, for the new rating and a rematch.
    EXPECT_FALSE(white->WaitForExit(2000));
    // No window wrote an ending of its own.
    EXPECT_EQ(RelayLines().mid(2), QStringList({"0-PLAY-E2E4", "1-PLAY-E7E5"}));
    EXPECT_EQ(GamePage(true), BlackWonOnTime);
}

TEST_F(ClockGame, AWindowStartedAgainShowsTheTimesTheServerKeeps) {
    // The server's clock at the windows' speed, so their figures and its agree.
    MakeGame(1, OneMinute, OneMinute);
    OpenBoth("60+0");
    Play(*white, *black, "e2e4", BlackTurn);
    // João thinks; his window ends, and is started again as the centre started it.
    WaitUntil([] { return false; }, 2000);
    black.reset();
    black = Open(Parameters(false, "60+0"), site);
    ASSERT_TRUE(black->WaitForWindow(BlackTurn)) << black->WindowTitles().join(" / ").toStdString()
                                                 << " | " << black->Heard().join(' ').toStdString();
    const std::optional<ClockReply> before = ServerClock();
    const QString said = SaidClock(*black, "Você tem");
    const std::optional<ClockReply> after = ServerClock();
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->running, ClockReply::BlackRunning);
    // A fresh clock would say a whole minute; the window says the server's figure, counted
    // on from its reading: within a second of what the server said around the key. Until
    // the relay has put white's move on the restarted board (while it is being said), the
    // board has white to move, and white's figure counts on there for that moment.
    ASSERT_LT(before->blackMs, 58'000);
    QStringList expected;
    for (long long ms = after->blackMs - 1000; ms <= before->blackMs + 1000; ms += 1000)
        for (const char *whiteTime : {"1 minuto", "59 segundos"})
            expected.append("Você tem " + SpokenDuration(ms) + "; Ana Maria tem " + whiteTime);
    EXPECT_TRUE(expected.contains(said))
        << said.toStdString() << " | expected one of " << expected.join(" / ").toStdString();
    EXPECT_EQ(before->whiteMs, 60'000);
}

TEST_F(ClockGame, AnAcceptanceWithoutTheClockPlaysAGameWithoutALimit) {
    // Ana's centre invites to a one-minute game; João's knows no clocks: its acceptance
    // repeats none, and the windows are started with the six parameters alone. A game
    // minute passes in six real seconds.
    MakeGame(10, OneMinute, {});
    OpenBoth(std::nullopt);
    Play(*white, *black, "e2e4", BlackTurn);
    Play(*black, *white, "e7e5", WhiteTurn);
    Play(*white, *black, "g1f3", BlackTurn);
    // João thinks longer than a minute of the server's clock; only a first move must come
    // within a minute.
    WaitUntil([] { return false; }, 7000);
    EXPECT_EQ(GamePage(false), "");
    Play(*black, *white, "b8c6", WhiteTurn);
    EXPECT_EQ(RelayLines().mid(2),
              QStringList({"0-PLAY-E2E4", "1-PLAY-E7E5", "0-PLAY-G1F3", "1-PLAY-B8C6"}));
    const std::optional<ClockReply> clock = ServerClock();
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->control.Limited());
    EXPECT_GT(clock->blackMs, 60'000);
    // The windows show the time used, as in every game without a clock.
    EXPECT_TRUE(SaidClock(*black, "Você").startsWith("Você usou "));
    EXPECT_TRUE(HeardStarting(*white, "Seu tempo").isEmpty());
    EXPECT_TRUE(HeardStarting(*black, "O tempo de").isEmpty());
}
