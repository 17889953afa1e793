/*
 * Checks how the command-line list becomes a StartParameters. The first item gives the player's
 * colour, and a second item of 0 means a local game while any other value means an online game.
 * Later items add the codes, the names, a time control and a rated flag, or a PGN file or puzzles
 * for a local game; "assistir" starts a watch instead. A number that cannot be read is reported in
 * error, quoted, and the mode reached before it is kept.
 */
#include "startparameters.h"

#include <gtest/gtest.h>

TEST(StartParameters, ModesFromTheCommandLine) {
    struct Case {
        QStringList parameters;
        StartParameters::Mode mode;
        bool playerBlack;
        int playerNumber;
    } cases[] = {
        {{}, StartParameters::NoGame, false, 0},
        {{"1"}, StartParameters::NoGame, true, 1},
        {{"0", "0"}, StartParameters::LocalGame, false, 0},
        {{"1", "0"}, StartParameters::LocalGame, true, 1},
        {{"0", "1234", "7", "9", "Ana Maria", "Rui"}, StartParameters::OnlineGame, false, 0},
    };
    for (const Case &c : cases) {
        const StartParameters start = ParseStartParameters(c.parameters);
        EXPECT_EQ(start.mode, c.mode) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(start.playerBlack, c.playerBlack);
        EXPECT_EQ(start.playerNumber, c.playerNumber);
        EXPECT_TRUE(start.error.isEmpty());
    }
}

TEST(StartParameters, OnlineGameFields) {
    const StartParameters start = ParseStartParameters({"1", "1234", "7", "9", "Ana Maria", "Rui"});
    EXPECT_EQ(start.gameId, 1234);
    // The relay file name is the game number as written, followed by ".txt".
    EXPECT_EQ(start.relayFileName, "1234.txt");
    EXPECT_EQ(start.ownCode, 7);
    EXPECT_EQ(start.opponentCode, 9);
    EXPECT_EQ(start.opponentName, "Ana Maria");
    EXPECT_EQ(start.ownName, "Rui");

    // Both names may be left out without an error; they are then empty.
    const StartParameters noNames = ParseStartParameters({"0", "55", "7", "9"});
    EXPECT_TRUE(noNames.error.isEmpty());
    EXPECT_EQ(noNames.opponentName, "");
    EXPECT_EQ(noNames.ownName, "");
    // With no opponent name given, a local game names its opponent "Computador".
    EXPECT_EQ(ParseStartParameters({"0", "0"}).opponentName, "Computador");
    EXPECT_EQ(ParseStartParameters({"0", "0", "/tmp/partida-4.pgn"}).pgnFile, "/tmp/partida-4.pgn");
    EXPECT_EQ(ParseStartParameters({"0", "0"}).pgnFile, "");
    // Puzzles instead of a file, with a theme or without.
    const StartParameters puzzles = ParseStartParameters({"0", "0", "--exercicios", "fork"});
    EXPECT_EQ(puzzles.mode, StartParameters::LocalGame);
    EXPECT_TRUE(puzzles.puzzles);
    EXPECT_EQ(puzzles.puzzleTheme, "fork");
    EXPECT_EQ(puzzles.pgnFile, "");
    EXPECT_TRUE(ParseStartParameters({"0", "0", "--exercicios"}).puzzleTheme.isEmpty());
    EXPECT_FALSE(ParseStartParameters({"0", "0", "/tmp/partida-4.pgn"}).puzzles);
}

// "--jogador=N" may come before or after the theme and is never taken as the theme itself.
TEST(StartParameters, PuzzlesOfALoggedInPlayerNameThePlayerBeforeOrAfterTheTheme) {
    const struct {
        QStringList parameters;
        const char *theme;
        int player;
    } cases[] = {
        {{"0", "0", "--exercicios", "--jogador=15"}, "", 15},
        {{"0", "0", "--exercicios", "fork", "--jogador=15"}, "fork", 15},
        {{"0", "0", "--exercicios", "--jogador=15", "pin"}, "pin", 15},
        // A code that is not a player's keeps the record on this machine.
        {{"0", "0", "--exercicios", "--jogador=0"}, "", 0},
        {{"0", "0", "--exercicios", "--jogador=x"}, "", 0},
        {{"0", "0", "--exercicios", "fork"}, "fork", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameters.join(' ').toStdString());
        const StartParameters start = ParseStartParameters(c.parameters);
        EXPECT_TRUE(start.puzzles);
        EXPECT_EQ(start.puzzleTheme, c.theme);
        EXPECT_EQ(start.puzzlePlayer, c.player);
        EXPECT_TRUE(start.error.isEmpty());
    }
}

// Parsing stops at the first bad item, and error quotes it exactly; a leading space is not
// trimmed, so " 1" fails.
TEST(StartParameters, ANonNumberStopsWhereItStandsAndIsNamed) {
    struct Case {
        QStringList parameters;
        const char *named;
        StartParameters::Mode mode;
    } cases[] = {
        {{"x"}, "'x'", StartParameters::NoGame},
        {{"branco", "0"}, "'branco'", StartParameters::NoGame},
        {{" 1", "0"}, "' 1'", StartParameters::NoGame},
        {{"0", "jogo"}, "'jogo'", StartParameters::OnlineGame},
        {{"0", "12", "sete", "9"}, "'sete'", StartParameters::OnlineGame},
        {{"0", "12", "7", "nove"}, "'nove'", StartParameters::OnlineGame},
        {{"0", "12", "7"}, "códigos", StartParameters::OnlineGame},
    };
    for (const Case &c : cases) {
        const StartParameters start = ParseStartParameters(c.parameters);
        EXPECT_TRUE(start.error.contains(c.named)) << start.error.toStdString();
        EXPECT_EQ(start.mode, c.mode) << c.parameters.join(' ').toStdString();
    }
    // The relay file name is built from the raw second item even when that item is not a number.
    EXPECT_EQ(ParseStartParameters({"0", "jogo"}).relayFileName, "jogo.txt");
}

TEST(StartParameters, TheSeventhItemIsTheTimeControl) {
    const QStringList online = {"0", "1234", "7", "9", "Bia", "Ana"};
    EXPECT_FALSE(ParseStartParameters(online).timeControl.Limited());
    const StartParameters clocked = ParseStartParameters(online + QStringList{"600+5"});
    // "600+5" is seconds plus an increment, stored in milliseconds: 600 becomes 600000 and 5
    // becomes 5000.
    EXPECT_EQ(clocked.timeControl, (TimeControl{600000, 5000}));
    EXPECT_TRUE(clocked.timeControlWarning.isEmpty());
    // A bad control starts the game without a clock and says why.
    for (const QString bad : {"0+5", "-300", "dez", "999999999", "600+5+5"}) {
        const StartParameters start = ParseStartParameters(online + QStringList{bad});
        EXPECT_EQ(start.mode, StartParameters::OnlineGame);
        EXPECT_TRUE(start.error.isEmpty());
        EXPECT_FALSE(start.timeControl.Limited()) << bad.toStdString();
        EXPECT_TRUE(start.timeControlWarning.contains("sem relógio")) << bad.toStdString();
    }
}

// Only an eighth item of exactly "1" rates the game, and only when the seventh item gave a valid
// clock.
TEST(StartParameters, TheEighthItemSaysARatedGameWithAClock) {
    const QStringList online = {"0", "1234", "7", "9", "Bia", "Ana"};
    const struct {
        QStringList extra;
        bool rated;
    } cases[] = {
        {{"600+5", "1"}, true},
        {{"600+5"}, false},
        {{"600+5", "0"}, false},
        {{"600+5", "sim"}, false},
        // Only a game with a clock is rated.
        {{"dez", "1"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseStartParameters(online + c.extra).rated, c.rated)
            << c.extra.join(' ').toStdString();
}

// After "assistir" come the game number, then optional white and black names.
TEST(StartParameters, AGameToWatch) {
    const StartParameters start = ParseStartParameters({"assistir", "1234", "Ana Maria", "Rui"});
    EXPECT_EQ(start.mode, StartParameters::Watching);
    EXPECT_TRUE(start.error.isEmpty());
    EXPECT_EQ(start.gameId, 1234);
    EXPECT_EQ(start.whiteName, "Ana Maria");
    EXPECT_EQ(start.blackName, "Rui");
    EXPECT_TRUE(ParseStartParameters({"assistir", "7"}).whiteName.isEmpty());
    // Without a game, or with a number that names none, nothing is watched.
    for (const QStringList &bad : {QStringList{"assistir"}, QStringList{"assistir", "x"},
                                   QStringList{"assistir", "0"}, QStringList{"assistir", "-3"}}) {
        const StartParameters refused = ParseStartParameters(bad);
        EXPECT_EQ(refused.mode, StartParameters::Watching) << bad.join(' ').toStdString();
        EXPECT_FALSE(refused.error.isEmpty()) << bad.join(' ').toStdString();
    }
}
