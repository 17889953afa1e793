// The archive's pages: a player's finished games in pages, newest first, each game and all of
// them as PGN that our reader and pgn-extract read back, the ratings, and the refusals of
// what is not there or not finished.

#include "archiveline.h"
#include "archivepages.h"
#include "fieldtext.h"
#include "pagesfixture.h"
#include "pgnreader.h"
#include "requestbodies.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

using namespace std::chrono_literals;

namespace {

/// Fool's mate: black mates on its second move.
const std::vector<std::string> FoolsMate = {"0-PLAY-F2F3-1", "1-PLAY-E7E5-1", "0-PLAY-G2G4-1",
                                            "1-PLAY-D8H4-1"};

/// White's pawn walks up the a- and b-files taking a pawn and a bishop, then takes the rook
/// on a8 and becomes a knight: the PLAY line, then the PROMOTION line; black resigns.
const std::vector<std::string> KnightPromotion = {
    "0-PLAY-A2A4-1", "1-PLAY-B7B5-1",    "0-PLAY-A4B5-1", "1-PLAY-A7A6-1",
    "0-PLAY-B5A6-1", "1-PLAY-C8B7-1",    "0-PLAY-A6B7-1", "1-PLAY-B8C6-1",
    "0-PLAY-B7A8-1", "0-PROMOTION-1-n-", "1-ABANDON-"};

/// The fixture's time of day: fifty years of 365 days after 1970.
constexpr const char *FixtureDate = "2019-12-20";

// Copies the reply's lines out of SplitLines into owned strings, so that they outlive the reply
// they were split from.
std::vector<std::string> Lines(const std::string &reply) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(reply))
        lines.emplace_back(line);
    return lines;
}

// Looks for pgn-extract on the search path first, then in /usr/games. An empty result makes the
// export test skip its pgn-extract half.
QString PgnExtract() {
    QString path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"), {"/usr/games"});
    return path;
}

} // namespace

// The archive tests build on the pages fixture's database, relay, presence pages and test clock.
// Every game starts between Ana (white) and Bia (black).
class ArchivePagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        // Logins differ from names: the pages show names only.
        ana = AddUser("ana_login", "Ana Souza");
        bia = AddUser("bia_login", "Bia");
    }

    /// A game Ana invited Bia to with `control`, rated when asked, started by both windows.
    int StartGame(const TimeControl &control, bool rated) {
        // Ana invites Bia; the game's number is then read back from Ana's open games.
        EXPECT_EQ(presencePages.Games(RequestBody::Invite(ana, bia, control, rated)).body, "OK");
        // at(0) takes Ana's first open game to be the new invitation. Callers therefore start a
        // game only once the one before it is over.
        const int number = database.OpenGamesOf(ana).at(0).number;
        // Both start steps must answer "OK", Accepted and then WindowStarted, before any move is
        // relayed to the game.
        EXPECT_EQ(
            presencePages.Games(RequestBody::Start(number, StartStep::Accepted, control, rated))
                .body,
            "OK");
        EXPECT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::WindowStarted)).body,
                  "OK");
        return number;
    }
    /// Plays the lines, a second apart, each read by the other side as soon as it is stored.
    void Play(int number, const std::vector<std::string> &lines) {
        // The relay names a game's file after its number, so game 12 is "12.txt".
        const std::string file = std::to_string(number) + ".txt";
        for (const std::string &line : lines) {
            // The one-second step is every move's thinking time. It shows in the PGN as [%emt
            // 0:00:01.000] and is taken off the running clock.
            clock.Advance(1s);
            ASSERT_EQ(relay.Append("arq=" + file + "&msg=" + line + "&").body, "OK") << line;
            // A line starting with '0' is white's, so black (side 1) reads it, and the other way
            // round.
            relay.Read("arq=" + file + "&indexpos=0&", line[0] == '0' ? 1 : 0);
        }
    }
    std::string Code(int code) { return "txtcod=" + std::to_string(code) + "&"; }
    /// Whether the game's movetext is kept in the database.
    bool MovetextKept(int number) {
        return database.WithConnection([number](SqliteConnection &c) {
            auto query = c.Prepare("SELECT movetext IS NOT NULL FROM games WHERE number = ?1");
            // Step returns false when there is no row, so an unknown game counts as having no
            // movetext.
            return query.Bind(1, number).Step() && query.Integer(0) == 1;
        });
    }
    PageReply History(int player, const std::string &page) {
        return archive.History("txtcod=" + std::to_string(player) + "&txtpagina=" + page + "&");
    }

    int ana = 0;
    int bia = 0;
    // The archive gets a fixed time of its own, so its pages never depend on the real clock.
    ArchivePages archive{database, [] { return 1'800'000'000'000LL; }};
};

// Four games are made, but the one still being played must not appear. The remaining three are
// listed newest first, so in reverse order of creation.
TEST_F(ArchivePagesTest, APlayersFinishedGamesAreListedNewestFirstWithHowTheyEnded) {
    const int rated = StartGame({180000, 2000}, true);
    Play(rated, FoolsMate);
    const int casual = StartGame({}, false);
    Play(casual, KnightPromotion);
    const int interrupted = StartGame({600000, 0}, false);
    Play(interrupted, {"0-PLAY-E2E4-1"});
    ASSERT_EQ(
        game.SetCommand(RequestBody::Interrupt(std::to_string(interrupted) + ".txt", false)).body,
        "OK");
    const int playing = StartGame({}, false);
    Play(playing, {"0-PLAY-D2D4-1"});

    const std::vector<std::string> lines = Lines(History(bia, "1").body);
    ASSERT_EQ(lines.size(), 4u) << "the header, then the three finished games";
    const ArchiveLine::Header header = ArchiveLine::ReadHeader(lines[0]);
    EXPECT_EQ(header.total, 3);
    EXPECT_EQ(header.page, 1);
    EXPECT_EQ(header.pages, 1);
    const ArchiveLine::Game newest = ArchiveLine::ReadGame(lines[1]);
    EXPECT_EQ(newest.number, interrupted);
    EXPECT_EQ(newest.result, "*");
    EXPECT_EQ(newest.ending, "interruption");
    // The control is stored in milliseconds and shown in seconds: 600000 ms with no increment
    // becomes "600+0".
    EXPECT_EQ(newest.timeControl, "600+0");
    EXPECT_EQ(newest.speed, "rapida");
    const ArchiveLine::Game promoted = ArchiveLine::ReadGame(lines[2]);
    EXPECT_EQ(promoted.number, casual);
    EXPECT_EQ(promoted.result, "1-0");
    EXPECT_EQ(promoted.ending, "resignation");
    // KnightPromotion has nine PLAY lines, so nine plies. The PROMOTION and ABANDON lines add
    // none. A casual game without a clock has no speed.
    EXPECT_EQ(promoted.plies, 9);
    EXPECT_EQ(promoted.speed, "");
    EXPECT_FALSE(promoted.rated);
    const ArchiveLine::Game mated = ArchiveLine::ReadGame(lines[3]);
    EXPECT_EQ(mated.number, rated);
    EXPECT_EQ(mated.date, FixtureDate);
    EXPECT_EQ(mated.whiteName, "Ana Souza");
    EXPECT_EQ(mated.white, ana);
    EXPECT_EQ(mated.blackName, "Bia");
    EXPECT_EQ(mated.result, "0-1");
    EXPECT_EQ(mated.ending, "mate");
    EXPECT_EQ(mated.plies, 4);
    EXPECT_EQ(mated.speed, "blitz");
    EXPECT_TRUE(mated.rated);
    // Ana lost the rated game, so her change starts with '-' and Bia's with '+'.
    EXPECT_EQ(mated.whiteChange.front(), '-');
    EXPECT_EQ(mated.blackChange.front(), '+');
    // A trailing '?' marks a provisional rating, here after a single rated game.
    EXPECT_EQ(mated.blackRating.back(), '?') << "one game: provisional";
    // Every login contains "_login", so any login that reaches a page is caught here.
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("_login"), std::string::npos) << "no login goes out: " << line;

    // Only the fool's mate was rated, so Bia has a single rating line, for blitz. Ana, the loser,
    // still gets a successful reply.
    const std::vector<std::string> ratings = Lines(archive.Ratings(Code(bia)).body);
    ASSERT_EQ(ratings.size(), 1u);
    const ArchiveLine::Rating blitz = ArchiveLine::ReadRating(ratings[0]);
    EXPECT_EQ(blitz.speed, "blitz");
    EXPECT_GT(blitz.rating, 1500);
    EXPECT_TRUE(blitz.provisional);
    EXPECT_EQ(blitz.games, 1);
    EXPECT_EQ(archive.Ratings(Code(ana)).status, 200);
}

TEST_F(ArchivePagesTest, AGameAsPgnCarriesItsTagsAndClocksAndReadsBack) {
    const int rated = StartGame({180000, 2000}, true);
    Play(rated, FoolsMate);
    // A game ended by mate has its movetext stored at once, before the PGN is first asked for.
    EXPECT_TRUE(MovetextKept(rated)) << "written as the mate ended the game";
    const PageReply reply = archive.GamePgn(Code(rated));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/x-chess-pgn; charset=utf-8");
    const std::string &pgn = reply.body;
    // 180000+2000 ms becomes TimeControl "180+2", speed blitz. Both sides start at the base
    // rating, 1500.
    for (const char *tag :
         {"[Event \"Partida blitz valendo rating\"]", "[White \"Ana Souza\"]", "[Black \"Bia\"]",
          "[Result \"0-1\"]", "[TimeControl \"180+2\"]", "[Termination \"normal\"]",
          "[WhiteElo \"1500\"]", "[BlackElo \"1500\"]", "[Date \"2019.12.20\"]"})
        EXPECT_NE(pgn.find(tag), std::string::npos) << tag << " in\n" << pgn;
    // White's first move stops no running clock and adds the increment.
    EXPECT_NE(pgn.find("1. f3 {[%clk 0:03:02]}"), std::string::npos) << pgn;
    std::string error;
    // The PGN must parse back with our own reader: four moves, each with a clock comment, and the
    // same result.
    const auto read = ParsePgn(QByteArray::fromStdString(pgn), &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->moves.size(), 4u);
    for (const PgnMove &move : read->moves)
        EXPECT_TRUE(move.clockMs) << "every move with its clock";
    EXPECT_EQ(read->result, "0-1");
}

TEST_F(ArchivePagesTest, AllOfAPlayersGamesAreOnePgnFileThatPgnExtractReadsWithoutAWord) {
    // The third game ends with black resigning after one white move. It is still exported, since
    // the file must hold three games.
    Play(StartGame({180000, 2000}, true), FoolsMate);
    Play(StartGame({}, false), KnightPromotion);
    Play(StartGame({300000, 0}, false), {"0-PLAY-E2E4-1", "1-ABANDON-"}); // aborted
    const PageReply file = archive.HistoryPgn(Code(ana));
    ASSERT_EQ(file.status, 200);
    // The casual game without a clock gives each move's time instead.
    EXPECT_NE(file.body.find("[%emt 0:00:01.000]"), std::string::npos) << file.body;
    EXPECT_NE(file.body.find("=N"), std::string::npos) << "the promotion's piece";

    const QString pgnExtract = PgnExtract();
    if (pgnExtract.isEmpty())
        GTEST_SKIP() << "pgn-extract is not installed";
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("partidas.pgn"));
    const QString output = folder.filePath(QStringLiteral("out.pgn"));
    const QString log = folder.filePath(QStringLiteral("log.txt"));
    QFile written(input);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QByteArray::fromStdString(file.body));
    written.close();
    QProcess process;
    // pgn-extract writes its complaints to the log and the games it accepted to the output. An
    // empty log and three [Event tags mean it accepted everything silently.
    process.start(pgnExtract, {QStringLiteral("-s"), QStringLiteral("-l") + log,
                               QStringLiteral("-o") + output, input});
    // The 30-second limit keeps a hung pgn-extract from stalling the suite.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(logFile.readAll(), QByteArray()) << file.body;
    QFile extracted(output);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll().count("[Event "), 3);
}

// Each refusal carries a status and a reason: 404 for what does not exist, 400 for a malformed
// body, 409 for a game that is not finished. The body always stays empty.
TEST_F(ArchivePagesTest, WhatIsNotThereOrNotFinishedIsRefusedWithItsReason) {
    const int finished = StartGame({}, false);
    Play(finished, KnightPromotion);
    const int playing = StartGame({}, false);
    Play(playing, {"0-PLAY-E2E4-1"});
    // A plain invitation, never started, is Ana's newest open game, hence back().
    ASSERT_EQ(presencePages.Games(RequestBody::Invite(ana, bia)).body, "OK");
    const int invitation = database.OpenGamesOf(ana).back().number;
    const int stranger = AddUser("caio", "Caio");
    const struct {
        const char *name;
        PageReply reply;
        int status;
        std::string refusal;
    } cases[] = {
        {"an unknown player's games", History(9999, "1"), 404, "no such player"},
        {"an unknown player's PGN", archive.HistoryPgn(Code(9999)), 404, "no such player"},
        {"an unknown player's ratings", archive.Ratings(Code(9999)), 404, "no such player"},
        {"a page past the last", History(ana, "2"), 404,
         "no such page: the player's games fill 1 page"},
        {"page 0", History(ana, "0"), 400,
         "txtcod is not a player's code or txtpagina not a page number"},
        {"a page that is no number", History(ana, "um"), 400,
         "txtcod is not a player's code or txtpagina not a page number"},
        {"an unknown game", archive.GamePgn(Code(9999)), 404, "no such game"},
        {"a game being played", archive.GamePgn(Code(playing)), 409, "the game is not finished"},
        {"an invitation", archive.GamePgn(Code(invitation)), 409, "the game is not finished"},
        {"a code that is no number", archive.GamePgn("txtcod=abc&"), 400,
         "txtcod is not a player's code or a game's number"},
        {"a body without txtcod", archive.Ratings("act=ping&"), 400, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply.status, c.status);
        // The last case leaves the reason text open and checks only the status and the empty body.
        if (!c.refusal.empty()) {
            EXPECT_EQ(c.reply.refusal, c.refusal);
        }
        EXPECT_EQ(c.reply.body, "") << "a refusal carries no data";
    }
    // A player without games has one page holding only the header.
    EXPECT_EQ(History(stranger, "1").body, "0\t1\t1\r\n");
    EXPECT_EQ(archive.HistoryPgn(Code(stranger)).body, "");
    EXPECT_EQ(archive.Ratings(Code(stranger)).body, "");
}

// PageSize*2+3 games fill two pages and leave three for the third. With the header, the third page
// has four lines.
TEST_F(ArchivePagesTest, ALongHistoryComesAPageAtATime) {
    // Games made straight in the database, each resigned by black after a move each.
    for (int i = 0; i < GameArchive::PageSize * 2 + 3; ++i) {
        // AddStartedGame skips the invitation and start steps, so each game is ready for relay
        // lines at once.
        const int number = AddStartedGame(ana, bia);
        for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
            ASSERT_EQ(relay.Append("arq=" + std::to_string(number) + ".txt&msg=" + line + "&").body,
                      "OK");
    }
    const std::vector<std::string> first = Lines(History(ana, "1").body);
    const std::vector<std::string> last = Lines(History(ana, "3").body);
    // A full page holds PageSize games plus the header line.
    ASSERT_EQ(first.size(), GameArchive::PageSize + 1u);
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(ArchiveLine::ReadHeader(last[0]).pages, 3);
    // The order is newest first within a page and also across pages: the last game on page 1 is
    // newer than the first on page 2.
    EXPECT_GT(ArchiveLine::ReadGame(first[1]).number, ArchiveLine::ReadGame(first[2]).number);
    EXPECT_GT(ArchiveLine::ReadGame(first.back()).number,
              ArchiveLine::ReadGame(Lines(History(ana, "2").body)[1]).number);
    EXPECT_EQ(History(ana, "4").status, 404);
}

// Lines written straight into the database are not checked as moves. Black's "1-PLAY-E2E4-1" is
// illegal and must be skipped when the movetext is built.
TEST_F(ArchivePagesTest, AMovetextIsWrittenOnceAndLinesAnOlderServerDidNotJudgeAreLeftOut) {
    // An older server stored every line unjudged: black's first line is no legal move.
    const int number = AddStartedGame(ana, bia);
    for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E2E4-1", "1-PLAY-E7E5-1", "0-PLAY-G1F3-1"})
        ASSERT_EQ(database.AppendRelayLine(number, line), GameDatabase::Outcome::Done);
    // A result set by hand stores no movetext. Result 0 appears in the PGN as 1/2-1/2 with
    // termination "adjudication".
    ASSERT_EQ(database.SetResult(number, 0), GameDatabase::Outcome::Done);
    EXPECT_FALSE(MovetextKept(number)) << "ended by the administrator: written when first read";
    const std::string first = archive.GamePgn(Code(number)).body;
    EXPECT_NE(first.find("\n1. e4 e5 2. Nf3 1/2-1/2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("[Termination \"adjudication\"]"), std::string::npos) << first;
    // The kept movetext is read again; the tags are written afresh, with today's names.
    ASSERT_EQ(database.Rename(ana, "Ana Maria"), GameDatabase::Outcome::Done);
    const std::string again = archive.GamePgn(Code(number)).body;
    EXPECT_NE(again.find("[White \"Ana Maria\"]"), std::string::npos) << again;
    // The text after the first blank line, the movetext, must match byte for byte between the two
    // reads.
    EXPECT_EQ(again.substr(again.find("\n\n")), first.substr(first.find("\n\n")));
    EXPECT_TRUE(MovetextKept(number));
}
