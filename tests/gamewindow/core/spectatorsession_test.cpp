// Watching a game without a display: the moves heard as they come, the ending told in
// words once, the clocks from the server, and nothing sent but reads. With waiting reads, a
// move is heard as soon as the held read brings it, a failed or cut read is retried at once
// and then after growing pauses, no line is taken twice or skipped, and a server that
// answers at once is read no faster than the poll interval.
#include "casefile.h"
#include "chess.h"
#include "endingwords.h"
#include "pagefetch.h"
#include "recordingspeaker.h"
#include "session.h"
#include "spectatorsession.h"
#include "watchstate.h"
#include "wiretext.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// Lets gtest print QString values as quoted text when an expectation fails.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

/// The spectators' page in memory: a relay, the game's state, and every body posted.
struct FakeWatchPage {
    // The lines the page hands out. A read with indexpos=n gets the lines from index n on, so
    // appending here stands for the server's next moves.
    QStringList relay;
    // The reply to an estado read. The default is a game still going with no further fields.
    QString state = "jogando||";
    QStringList posts;
    // Any value but 200 turns every request that is not in `failures` into a refusal, with
    // `refusal` as its reason.
    int status = 200;
    QString refusal;
    /// Replies of requests that fail on the way, given before any other.
    QList<TPageReply> failures;

    // For the body "txtcod=42&act=lances&indexpos=2&", act is "lances" and relay.mid(2) gives the
    // lines from the third on. They are joined by "<BR>", or the reply is "<NOT>" when there is
    // nothing new. An estado read gets `state`, and any other act gets "OK".
    TPageReply Post(const QString &url, const QString &body) {
        posts.append(url.section('/', 3) + " " + body);
        // Queued failures come before the status check, so they can break in on a page that would
        // answer 200.
        if (!failures.isEmpty())
            return failures.takeFirst();
        if (status != 200)
            return {true, "", {}, status, refusal};
        const QString act = body.section("act=", 1).section('&', 0, 0);
        if (act == "lances") {
            const QStringList fresh =
                relay.mid(body.section("indexpos=", 1).section('&', 0, 0).toInt());
            return {true, fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>"), {}, 200, {}};
        }
        if (act == "estado")
            return {true, state, {}, 200, {}};
        return {true, "OK", {}, 200, {}};
    }
};

class Watching : public ::testing::Test {
protected:
    Watching() {
        session.OnSayText = [this](const QString &text) { texts.append(text); };
        session.OnEnded = [this](const QString &words) { endings.append(words); };
    }
    // Start unmutes speech process-wide, so each test mutes it again before the next one runs.
    ~Watching() override { TChess::SetSpeechMuted(true); }

    void Start(const QString &white = "Ana", const QString &black = "Bia") {
        TChess::SetSpeechMuted(false);
        // Game 42 is the txtcod of every request the page sees.
        session.Start({42, white, black});
    }
    /// The clip sequences said since the last call.
    QStringList NewlySaid() {
        // `saidBefore` marks how many clips were already handed out, so each call returns only the
        // clips that came after it.
        const QStringList said = speech.Said().mid(saidBefore);
        saidBefore = speech.Said().size();
        return said;
    }

    quint32 now = 50000;
    FakeWatchPage page;
    SpeechRecord speech;
    TChess board{std::make_unique<RecordingSpeaker>(speech)};
    // The last argument, 1000, matches the 1000 ms pause seen when held reads come back at once.
    SpectatorSession session{
        board, [this] { return now; },
        [this](const QString &url, const QString &body, int) { return page.Post(url, body); },
        "http://site", 1000};
    QStringList texts;
    QStringList endings;
    qsizetype saidBefore = 0;
};

TEST_F(Watching, TheGameSoFarIsPutOnTheBoardQuietlyAndEachNewMoveIsHeard) {
    // The "Brancas=" and "Pretas=" lines are header lines and move nothing. The two PLAY lines are
    // the game so far, which Start places on the board without a clip.
    page.relay = {"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-100", "1-PLAY-E7E5-200"};
    Start();
    EXPECT_EQ(board.PieceAt(E4), 'P') << "e4 holds white's pawn";
    // Each move heard is a clip sequence starting with jogar.wav, so filtering on it counts the
    // moves said.
    EXPECT_TRUE(NewlySaid().filter("jogar.wav").isEmpty()) << "the moves before are not said";
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), EndingText(EndingWord::WatchingStart).arg("Ana", "Bia") + " " +
                                EndingText(EndingWord::WatchedWhiteTurn));
    // The next tick reads from the first line not yet taken and plays only the new move.
    page.relay << "0-PLAY-G1F3-300";
    session.ReadTick();
    const QStringList said = NewlySaid();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("jogar.wav")) << said[0].toStdString();
    EXPECT_EQ(board.PieceAt(F3), 'N');
    page.relay << "1-PLAY-B8C6-400";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(C6), 'n');
    EXPECT_FALSE(session.Over());
    // Every request was a read of the spectators' page: nothing was sent for the game.
    for (const QString &post : page.posts)
        EXPECT_TRUE(post.startsWith("xadrez/assistir.asp txtcod=42&act=lances&") ||
                    post.startsWith("xadrez/assistir.asp txtcod=42&act=estado&"))
            << post.toStdString();
}

TEST_F(Watching, APromotionWaitsForItsPiece) {
    // The pawn takes its way to b7 and then plays b7a8. The board keeps it on b7 until a PROMOTION
    // line names the piece.
    page.relay = {"0-PLAY-E2E4-1", "1-PLAY-D7D5-1", "0-PLAY-E4D5-1",
                  "1-PLAY-C7C6-1", "0-PLAY-D5C6-1", "1-PLAY-G8F6-1",
                  "0-PLAY-C6B7-1", "1-PLAY-E7E6-1", "0-PLAY-B7A8-1"};
    Start();
    EXPECT_EQ(board.PieceAt(B7), 'P') << "the pawn waits on b7 for its piece";
    page.relay << "0-PROMOTION-1-n-";
    session.ReadTick();
    // The "n" line gives a knight, shown as 'N' because it is white's.
    EXPECT_EQ(board.PieceAt(A8), 'N');
    EXPECT_EQ(board.PieceAt(B7), ' ');
    EXPECT_FALSE(board.WhiteToMove());
}

// Taking back a move by consent, as the players' windows follow it: the board loses the move
// (a promotion its piece), an answer to no open request changes nothing, and only a takeback
// seen as it happens is said.
TEST_F(Watching, MovesTakenBackLeaveTheBoardAsThePlayersHaveIt) {
    // The first VOLTAR/ACEITOVOLTAR pair takes back the knight promotion, and the bishop is chosen
    // instead. Black's VOLTAR is declined by RECUSOVOLTAR, so the following ACEITOVOLTAR answers
    // no open request. The closing 0-VOLTAR- is still open when the spectator arrives.
    page.relay = {"0-PLAY-E2E4-1",   "1-PLAY-D7D5-1",    "0-PLAY-E4D5-1", "1-PLAY-C7C6-1",
                  "0-PLAY-D5C6-1",   "1-PLAY-G8F6-1",    "0-PLAY-C6B7-1", "1-PLAY-E7E6-1",
                  "0-PLAY-B7A8-1",   "0-PROMOTION-1-n-", "0-VOLTAR-",     "1-ACEITOVOLTAR-",
                  "0-PLAY-B7A8-1",   "0-PROMOTION-1-b-", "1-PLAY-F8E7-1", "1-VOLTAR-",
                  "0-RECUSOVOLTAR-", "0-ACEITOVOLTAR-",  "0-PLAY-G1F3-1", "0-VOLTAR-"};
    Start();
    EXPECT_EQ(board.PieceAt(A8), 'B') << "the piece chosen after the knight was taken back";
    EXPECT_EQ(board.PieceAt(E7), 'b') << "the declined request kept the move";
    EXPECT_EQ(board.PieceAt(F3), 'N');
    // Takebacks inside the game so far are not said. Only the start words and whose turn it is
    // come out, black's after G1F3.
    EXPECT_EQ(texts, QStringList({EndingText(EndingWord::WatchingStart).arg("Ana", "Bia") + " " +
                                  EndingText(EndingWord::WatchedBlackTurn)}));
    // The request open when the spectator came is answered now.
    page.relay << "1-ACEITOVOLTAR-";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(F3), ' ');
    EXPECT_EQ(board.PieceAt(G1), 'N');
    EXPECT_EQ(board.PieceAt(A8), 'B') << "earlier promotions keep their pieces";
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(texts.last(), WatchedTakebackWords(true, "Ana", "Bia"));
    // No request is open any more, so this accept takes nothing back.
    page.relay << "1-ACEITOVOLTAR-";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(E7), 'b') << "a second answer takes nothing back";
    page.relay << "0-PLAY-B1C3-1";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(C3), 'N') << "play goes on from the position before";
    EXPECT_FALSE(session.Over());
}

TEST_F(Watching, EachEndingIsToldOnceAboutBothPlayers) {
    struct Case {
        const char *name;
        QStringList lines;
        QString state;
        QString words;
    } cases[] = {
        {"mate on the board",
         {"0-PLAY-F2F3-1", "1-PLAY-E7E5-1", "0-PLAY-G2G4-1", "1-PLAY-D8H4-1", "0-MATE-"},
         "fim|2|",
         EndingText(EndingWord::WatchedMate) + " " + WinnerWords(false)},
        {"resignation",
         {"0-PLAY-E2E4-1", "1-ABANDON-"},
         "fim|1|",
         EndingText(EndingWord::WatchedResigned).arg("Bia") + " " + WinnerWords(true)},
        {"draw agreed",
         {"0-PLAY-E2E4-1", "1-EMPATE-", "0-ACEITOEMPATE-"},
         "fim|0|",
         EndingText(EndingWord::WatchedDrawAgreed)},
        {"time-out",
         {"0-PLAY-E2E4-1"},
         "fim|1|tempo|600+0|500000|0|0",
         EndingText(EndingWord::WatchedTimeOut).arg("Bia") + " " + WinnerWords(true)},
        {"interruption",
         {"0-PLAY-E2E4-1"},
         "interrompida|1|",
         EndingText(EndingWord::WatchedInterrupted).arg("Ana")},
        {"aborted", {}, "fim|3|abortada", EndingText(EndingWord::ResultAborted)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWatchPage fresh;
        page = fresh;
        texts.clear();
        endings.clear();
        // Each case gets a new watcher, so no ending or read count carries over from the one
        // before.
        SpectatorSession watcher{
            board, [this] { return now; },
            [this](const QString &url, const QString &body, int) { return page.Post(url, body); },
            "http://site", 1000};
        watcher.OnEnded = [this](const QString &words) { endings.append(words); };
        TChess::SetSpeechMuted(false);
        watcher.Start({42, "Ana", "Bia"});
        page.relay = c.lines;
        page.state = c.state;
        // Twice ReadsPerStateRead ticks, so both the relay lines and the state reply come in, and
        // the ticks after the end prove the ending is not told twice.
        for (int tick = 0; tick < 2 * SpectatorSession::ReadsPerStateRead; ++tick)
            watcher.ReadTick();
        ASSERT_EQ(endings.size(), 1) << endings.join(" | ").toStdString();
        EXPECT_EQ(endings[0], c.words);
        EXPECT_TRUE(watcher.Over());
        // The reads stop once the game is over.
        EXPECT_FALSE(watcher.ReadTimer().isActive());
    }
}

TEST_F(Watching, TheClocksAreTheServers) {
    page.relay = {"0-PLAY-E2E4-1"};
    // One white move has been played, so black's clock is the one running. The state gives white
    // 280000 ms and black 300000 ms.
    page.state = "jogando|||300+0|280000|300000|2";
    Start();
    ASSERT_TRUE(session.ClockRead());
    EXPECT_EQ(session.Clock().Figure(true, now), 280000);
    EXPECT_EQ(session.Clock().Figure(false, now), 300000);
    now += 4000;
    // 300000 − 4000 = 296000 after four seconds. White's figure stays still.
    EXPECT_EQ(session.Clock().Figure(false, now), 296000) << "black's clock runs on";
    EXPECT_EQ(session.Clock().Figure(true, now), 280000);
}

TEST_F(Watching, ARefusalIsSaidOnceAndLeavingFreesTheSeat) {
    page.status = 409;
    page.refusal = "the game has all the spectators it takes";
    Start();
    // A 409 keeps the watch going, but its refusal is said only once over the three ticks.
    for (int tick = 0; tick < 3; ++tick)
        session.ReadTick();
    EXPECT_EQ(texts, QStringList{EndingText(EndingWord::WatchRefusedFull)});
    page.status = 403;
    page.refusal = kNoSessionRefusal;
    // A 403 with the no-session reason ends the watch, and the stop is said together with the
    // reason.
    session.ReadTick();
    EXPECT_EQ(texts.last(), EndingText(EndingWord::WatchRefusedSession) + " " +
                                EndingText(EndingWord::WatchStopped));
    EXPECT_TRUE(session.Over()) << "no read can work without a new login";
    page.status = 200;
    // Leaving still posts act=sair after the watch ended, so the server can free the seat.
    session.Leave();
    EXPECT_EQ(page.posts.last(), "xadrez/assistir.asp txtcod=42&act=sair&indexpos=0&");
    EXPECT_FALSE(session.ReadTimer().isActive());
}

TEST_F(Watching, OnlyAGameOrSeatGoneForGoodStopsTheReads) {
    const QJsonArray cases = CaseList("watch-cases.json", "refusals");
    // Guards against a missing or empty section, which would let the loop pass without checking
    // anything.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        SCOPED_TRACE(CaseText(c));
        page = FakeWatchPage{};
        page.status = c["status"].toInt();
        page.refusal = c["refusal"].toString();
        texts.clear();
        endings.clear();
        SpectatorSession watcher{
            board, [this] { return now; },
            [this](const QString &url, const QString &body, int) { return page.Post(url, body); },
            "http://site", 1000};
        watcher.OnSayText = [this](const QString &text) { texts.append(text); };
        watcher.OnEnded = [this](const QString &words) { endings.append(words); };
        watcher.Start({42, "Ana", "Bia"});
        for (int tick = 0; tick < 3; ++tick)
            watcher.ReadTick();
        const QString text = c["text"].toString();
        EXPECT_EQ(texts, QStringList{text}) << "said once";
        const bool ends = c["ends"].toBool();
        EXPECT_EQ(watcher.Over(), ends);
        EXPECT_EQ(endings, ends ? QStringList{text} : QStringList{});
        EXPECT_EQ(watcher.ReadTimer().isActive(), !ends);
        // Start makes one lances read. If the refusal ends the watch, no tick reads again.
        // Otherwise each of the three ticks reads once, which makes four.
        EXPECT_EQ(page.posts.filter("act=lances").size(), ends ? 1 : 4);
        if (ends) {
            EXPECT_EQ(watcher.EndState(), EndingText(EndingWord::WatchStoppedState));
        }
    }
}

TEST_F(Watching, AConnectionFailingForLongIsSaidOnceAndItsReturnBeforeTheMissedMoves) {
    page.relay = {"0-PLAY-E2E4-1"};
    Start();
    texts.clear();
    char e5WhenBack = '?';
    // Records what stood on e5 at the moment the return is said. This proves the return comes
    // before the missed moves are played.
    session.OnSayText = [&](const QString &text) {
        texts.append(text);
        if (text == EndingText(EndingWord::ConnectionBack))
            e5WhenBack = board.PieceAt(E5);
    };
    // A server gone, a proxy's error page, a page that is no relay reply: 70 s of them.
    for (int i = 0; i < 8; ++i)
        page.failures.append(i % 3 == 0   ? TPageReply{false, "Default.htm", "refused", 0}
                             : i % 3 == 1 ? TPageReply{true, "<html>502</html>", {}, 502}
                                          : TPageReply{true, "<html>erro</html>", {}, 200});
    for (int i = 0; i < 8; ++i) {
        now += 10000;
        session.ReadTick();
        // Nothing is said after the first three failures (30 s). From the fourth on, the loss has
        // been said exactly once.
        EXPECT_EQ(texts.size(), i < 3 ? 0 : 1) << "after " << (i + 1) * 10 << " s";
    }
    EXPECT_EQ(texts, QStringList{EndingText(EndingWord::ConnectionLost)});
    EXPECT_FALSE(session.Over()) << "the reads go on";
    EXPECT_TRUE(session.ReadTimer().isActive());
    NewlySaid();
    // Two moves arrive while the connection is down. The next working read brings both.
    page.relay << "1-PLAY-E7E5-1"
               << "0-PLAY-G1F3-1";
    now += 10000;
    session.ReadTick();
    EXPECT_EQ(texts, QStringList({EndingText(EndingWord::ConnectionLost),
                                  EndingText(EndingWord::ConnectionBack)}));
    EXPECT_EQ(e5WhenBack, ' ') << "the return is said before the moves missed meanwhile";
    EXPECT_EQ(board.PieceAt(F3), 'N');
    EXPECT_EQ(NewlySaid().filter("jogar.wav").size(), 2) << "each missed move is heard";
    session.ReadTick();
    EXPECT_EQ(texts.size(), 2) << "the return is said once";
}

/// Watching with waiting reads whose ends the test decides; the pause before each next read
/// is the read timer's interval, so no test waits.
class WatchingHeld : public Watching {
protected:
    WatchingHeld() {
        // The held poster logs each waiting read and its time-out and keeps its `done`. The 25 is
        // the wait sent as espera=25.
        session.SetHeldPoster(
            [this](const QString &url, const QString &body, int timeOutMs,
                   std::function<void(const TPageReply &)> done) -> std::function<void()> {
                held.append(url.section('/', 3) + " " + body);
                heldTimeOuts.append(timeOutMs);
                answer = std::move(done);
                // The session calls the returned function to cut the wait. It ends the read with a
                // failed "cut" reply through Answer.
                return [this] {
                    ++cuts;
                    Answer({false, {}, "cut"});
                };
            },
            25);
    }

    /// Ends the held read with `reply`.
    void Answer(const TPageReply &reply) {
        // `answer` is emptied before `done` runs, so a read ends only once, and a `done` that
        // starts the next held read can set `answer` again.
        if (const auto done = std::exchange(answer, nullptr))
            done(reply);
    }
    /// Ends the held read with the relay's lines from where it asked, after `heldMs`.
    void AnswerWithLines(quint32 heldMs = 0) {
        now += heldMs;
        // Takes the body after the path and lets the page serve the lines from that read's
        // indexpos.
        const QString body = held.last().section(' ', 1);
        const TPageReply reply = page.Post("http://site/xadrez/assistir.asp", body);
        // Post logged the body in page.posts, but held reads are counted in `held`, so page.posts
        // keeps only the plain requests.
        page.posts.removeLast(); // the held read is in `held`
        Answer(reply);
    }
    /// The timer's next read, as its time-out makes it.
    void NextRead() {
        ASSERT_TRUE(session.ReadTimer().isActive());
        session.ReadTick();
    }
    int Pause() { return session.ReadTimer().interval(); }

    QStringList held;
    QList<int> heldTimeOuts;
    std::function<void(const TPageReply &)> answer;
    int cuts = 0;
};

TEST_F(WatchingHeld, AMoveIsHeardAsSoonAsTheHeldReadBringsIt) {
    page.relay = {"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-100"};
    Start();
    // The game so far comes from a plain read. A pause of 0 lets the first held read follow at
    // once.
    EXPECT_TRUE(held.isEmpty()) << "the game so far is read before any wait";
    EXPECT_EQ(Pause(), 0);
    NextRead();
    ASSERT_TRUE(session.Holding());
    // Three lines were taken, so the held read asks from indexpos=3.
    EXPECT_EQ(held.last(), "xadrez/assistir.asp txtcod=42&act=lances&indexpos=3&espera=25&");
    // The time-out, 35000 ms, is longer than the 25 s wait the read asks the server for.
    EXPECT_EQ(heldTimeOuts.last(), 35000);
    NewlySaid();
    page.relay << "1-PLAY-E7E5-200";
    const qsizetype postsBefore = page.posts.size();
    AnswerWithLines();
    EXPECT_EQ(board.PieceAt(E5), 'p');
    ASSERT_EQ(NewlySaid().filter("jogar.wav").size(), 1);
    // Each move heard is followed by one plain estado read for the clocks.
    EXPECT_EQ(page.posts.mid(postsBefore),
              QStringList{"xadrez/assistir.asp txtcod=42&act=estado&indexpos=0&"})
        << "each move heard brings the server's clocks";
    EXPECT_EQ(Pause(), 0) << "the next wait follows at once";
    NextRead();
    EXPECT_EQ(held.last(), "xadrez/assistir.asp txtcod=42&act=lances&indexpos=4&espera=25&");
    // A read held to its end with nothing is answered too: the next follows at once.
    AnswerWithLines(25000);
    EXPECT_EQ(Pause(), 0);
}

TEST_F(WatchingHeld, FailedAndCutReadsAreRetriedAtOnceThenAfterGrowingPausesLosingNoLine) {
    page.relay = {"0-PLAY-E2E4-1"};
    Start();
    NextRead();
    // The first failure is retried at once, then the pause doubles from 1000 ms: 1000, 2000, 4000.
    const QList<int> pauses = {0, 1000, 2000, 4000};
    for (qsizetype i = 0; i < pauses.size(); ++i) {
        SCOPED_TRACE(i);
        // A reply cut on the way, a server gone, a page that is no relay reply.
        static const TPageReply failures[] = {{false, {}, "cut"},
                                              {false, "Default.htm", "refused", 0},
                                              {true, "<html>erro</html>", {}, 200},
                                              {true, "", {}, 502}};
        Answer(failures[i]);
        EXPECT_EQ(Pause(), pauses[i]);
        NextRead();
        // Each retry asks from indexpos=1 again, since no line after the first was taken.
        EXPECT_TRUE(held.last().contains("&indexpos=1&")) << "asked again from the same line";
    }
    page.relay << "1-PLAY-E7E5-1"
               << "0-PLAY-G1F3-1";
    AnswerWithLines();
    EXPECT_EQ(board.PieceAt(E5), 'p');
    EXPECT_EQ(board.PieceAt(F3), 'N');
    EXPECT_EQ(Pause(), 0) << "a read that worked ends the pauses";
    NextRead();
    EXPECT_TRUE(held.last().contains("&indexpos=3&"));
    AnswerWithLines();
    EXPECT_EQ(board.PieceAt(F3), 'N') << "no line is played twice";
    EXPECT_FALSE(session.Over());
}

TEST_F(WatchingHeld, AServerThatAnswersAtOnceIsReadNoFasterThanTheInterval) {
    Start();
    for (int round = 0; round < 6; ++round) {
        NextRead();
        AnswerWithLines();
        // The clock never moves. Only the first immediate answer is followed at once; after that
        // each read waits the 1000 ms interval.
        EXPECT_EQ(Pause(), round == 0 ? 0 : 1000) << round;
    }
    EXPECT_EQ(held.size(), 6) << "each read is a waiting read still";
}

TEST_F(WatchingHeld, AWaitTheServerRefusesTurnsToPolling) {
    Start();
    NextRead();
    // A 400 refusal with reason "espera" turns held reads off for this watch.
    Answer({true, "", {}, 400, "espera"});
    EXPECT_TRUE(session.WaitRefused());
    EXPECT_EQ(Pause(), 1000);
    page.relay << "0-PLAY-D2D4-1";
    NextRead();
    EXPECT_FALSE(session.Holding());
    EXPECT_EQ(board.PieceAt(D4), 'P');
    // The plain read that follows asks from indexpos=0, since the relay was empty when the watch
    // began.
    EXPECT_EQ(page.posts.filter("act=lances").last(),
              "xadrez/assistir.asp txtcod=42&act=lances&indexpos=0&");
}

TEST_F(WatchingHeld, HeldReadsFailingForLongAreSaidOnceAndTheirReturnToo) {
    page.relay = {"0-PLAY-E2E4-1"};
    Start();
    texts.clear();
    NextRead();
    for (int i = 0; i < 6; ++i) {
        // Each read cut on the way after its time-out.
        now += 35000;
        Answer({false, {}, "cut"});
        EXPECT_EQ(texts.size(), i == 0 ? 0 : 1) << i;
        NextRead();
    }
    EXPECT_EQ(texts, QStringList{EndingText(EndingWord::ConnectionLost)});
    page.relay << "1-PLAY-E7E5-1";
    AnswerWithLines();
    EXPECT_EQ(texts, QStringList({EndingText(EndingWord::ConnectionLost),
                                  EndingText(EndingWord::ConnectionBack)}));
    EXPECT_EQ(board.PieceAt(E5), 'p');
    NextRead();
    // A quiet 25 s read after the return says nothing more.
    AnswerWithLines(25000);
    EXPECT_EQ(texts.size(), 2);
}

TEST_F(WatchingHeld, NewsOfTheEndIsReadAndSaidOnce) {
    page.relay = {"0-PLAY-E2E4-1"};
    Start();
    NextRead();
    page.state = "fim|1|tempo|600+0|500000|0|0";
    // An empty relay reply flagged as game news makes the session read the state and tell the
    // ending at once.
    TPageReply news{true, "<NOT>", {}, 200};
    news.gameNews = true;
    Answer(news);
    ASSERT_EQ(endings.size(), 1);
    EXPECT_EQ(endings[0],
              EndingText(EndingWord::WatchedTimeOut).arg("Bia") + " " + WinnerWords(true));
    EXPECT_FALSE(session.ReadTimer().isActive());
    session.ReadTick();
    // The one held read is the only one: the tick after the end starts no other.
    EXPECT_EQ(held.size(), 1) << "an ended game is not read again";
}

TEST_F(WatchingHeld, LeavingCutsTheWaitAndALateReplyIsNotHeard) {
    page.relay = {"0-PLAY-E2E4-1"};
    Start();
    NextRead();
    // Keeps a copy of the read's `done` before Leave cuts the read and empties `answer`.
    auto late = answer;
    session.Leave();
    // Leave cuts the waiting read once through the function the poster returned.
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(session.Holding());
    EXPECT_EQ(page.posts.last(), "xadrez/assistir.asp txtcod=42&act=sair&indexpos=0&");
    NewlySaid();
    // A reply that arrives after leaving is ignored: no move is played and no clip is said.
    late({true, "1-PLAY-E7E5-1", {}, 200});
    EXPECT_EQ(board.PieceAt(E7), 'p') << "the dropped read's reply is not played";
    EXPECT_TRUE(NewlySaid().isEmpty());
    // Nothing but reads and the leaving went out.
    for (const QString &post : page.posts + held)
        EXPECT_TRUE(post.contains("act=lances&") || post.contains("act=estado&") ||
                    post.contains("act=sair&"))
            << post.toStdString();
}

// The spectator's words and the state reply, as the page's tests read them too.
TEST(WatchCases, EachEndingInTheWordsThePageSays) {
    // Maps the case file's ending names to WatchedEnd. A name not in this map fails its case.
    static const std::map<QString, WatchedEnd> ends = {
        {"Mate", WatchedEnd::Mate},
        {"Resigned", WatchedEnd::Resigned},
        {"DrawAgreed", WatchedEnd::DrawAgreed},
        {"DrawnOnTheBoard", WatchedEnd::DrawnOnTheBoard},
        {"TimeOut", WatchedEnd::TimeOut},
        {"Interrupted", WatchedEnd::Interrupted},
        {"Result", WatchedEnd::Result},
        {"Aborted", WatchedEnd::Aborted},
    };
    const QJsonArray cases = CaseList("watch-cases.json", "endings");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto end = ends.find(c["end"].toString());
        ASSERT_NE(end, ends.end()) << CaseText(c);
        EXPECT_EQ(WatchedEndingWords(end->second, c["white"].toBool(), "Ana", "Bia",
                                     c["detail"].toString()),
                  c["text"].toString())
            << CaseText(c);
    }
}

TEST(WatchCases, TakebacksAreToldAsThePageTellsThem) {
    const QJsonArray cases = CaseList("watch-cases.json", "takebacks");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases)
        EXPECT_EQ(WatchedTakebackWords(c["moverWhite"].toBool(), "Ana", "Bia"),
                  c["text"].toString())
            << CaseText(c);
}

TEST(WatchCases, StateRepliesReadAsThePageReadsThem) {
    const QJsonArray cases = CaseList("watch-cases.json", "states");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto state = ParseWatchState(Utf8(c["reply"].toString()));
        ASSERT_EQ(state.has_value(), c["valid"].toBool()) << CaseText(c);
        if (!state)
            continue;
        // The stage is checked as the first '|' field of the state written back out, so parsing
        // and writing must agree.
        EXPECT_EQ(WriteWatchState(*state).substr(0, WriteWatchState(*state).find('|')),
                  Utf8(c["stage"].toString()))
            << CaseText(c);
        EXPECT_EQ(state->result, Utf8(c["result"].toString())) << CaseText(c);
        EXPECT_EQ(state->reason, Utf8(c["reason"].toString())) << CaseText(c);
        // The clock is compared in its written form, and as an empty string when the state has no
        // clock.
        EXPECT_EQ(state->clock ? WriteClockReply(*state->clock) : std::string(),
                  Utf8(c["clock"].toString()))
            << CaseText(c);
    }
}

} // namespace
