// The game session without a display: a game against a scripted opponent to each of its
// endings, and a game on line against the game server in memory.
#include "chess.h"
#include "fakegameserver.h"
#include "fen.h"
#include "gamesession.h"
#include "offerwords.h"
#include "recordingspeaker.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

/// An opponent whose moves the test plays, and which writes down what it was told.
class ScriptedOpponent : public Opponent {
public:
    explicit ScriptedOpponent(TChess &board) : m_board(board) {}

    void Begin() override { m_board.SetAutoPlay(false); }
    void PlayerMoved(const QString &move, qint64 usedMs) override {
        told.append(QStringLiteral("move %1 %2").arg(move).arg(usedMs));
    }
    void PlayerPromoted(Square square, char piece) override {
        told.append(QStringLiteral("promotion %1 %2").arg(square).arg(piece));
    }
    bool TakesDrawOffers() const override { return true; }
    void OfferDraw() override { told.append("draw offer"); }
    bool End(GameEnd end, const QString &) override {
        told.append(QStringLiteral("end %1").arg(static_cast<int>(end)));
        return false;
    }
    bool BoardEnded(GameEnd end, const QString &) override {
        told.append(QStringLiteral("board end %1").arg(static_cast<int>(end)));
        return false;
    }
    bool ClaimTimeOut(bool) override { return false; }
    QString Refusal(WindowCommand) const override { return {}; }
    QString SpokenName() const override { return QStringLiteral("Ana"); }

    QStringList told;

private:
    TChess &m_board;
};

class Session : public ::testing::Test {
protected:
    Session() {
        session.OnEndHeard = [this](const EndingNews &news) { heard.append(news); };
        session.OnEndShown = [this](const EndingNews &news) { shown.append(news); };
        session.OnSayText = [this](const QString &text) { texts.append(text); };
        session.OnTell = [this](const QString &caption, const QString &text) {
            texts.append(caption + ": " + text);
        };
        session.AskPromotion = [] { return 'n'; };
    }
    ~Session() override { TChess::SetSpeechMuted(true); }

    /// A game against the scripted opponent, the player with white or black, from the
    /// position `fen` when one is given.
    void StartLocal(bool playerBlack, const char *fen = nullptr, const TimeControl &control = {}) {
        session.ChooseControl(control);
        StartParameters start;
        start.mode = StartParameters::LocalGame;
        start.playerBlack = playerBlack;
        ASSERT_TRUE(session.Start(start, opponent));
        if (fen)
            session.StartFromState(*ParseFen(fen, nullptr));
    }
    /// Plays moves on the board: the player's and, through the session, the opponent's.
    void Play(const QStringList &moves) {
        for (const QString &move : moves) {
            if (session.PlayerToMove())
                board.PlayMoveText(move);
            else
                session.ReceiveMove(move);
        }
    }

    quint32 now = 50000;
    FakeGameServer server;
    TChess board{std::make_unique<RecordingSpeaker>()};
    GameSession session{
        board,
        [this] { return now; },
        [this](const QString &url, const QString &body, int) { return server.Post(url, body); },
        "http://site",
        "http://game",
        1000,
        {}};
    ScriptedOpponent opponent{board};
    QList<EndingNews> heard;
    QList<EndingNews> shown;
    QStringList texts;
};

// Every way a game against the opponent ends on the board or by the player, and what the
// opponent is told of it.
TEST_F(Session, EveryEndingOfAGameAgainstTheOpponent) {
    const QString ownMate = QStringLiteral("board end %1").arg(int(GameEnd::OwnMate));
    const QString opponentMated = QStringLiteral("board end %1").arg(int(GameEnd::OpponentMated));
    const QString drawn = QStringLiteral("board end %1").arg(int(GameEnd::DrawnOnTheBoard));
    struct Case {
        const char *name;
        bool playerBlack;
        const char *fen; ///< null: the initial position
        QStringList moves;
        std::function<void(GameSession &)> then; ///< what the player does after the moves
        QString endState;
        QString toldLast; ///< the last thing the opponent was told
        bool toldInWords; ///< the ending comes with its news (heard and shown)
    };
    const QList<Case> cases = {
        {"player mated",
         false,
         nullptr,
         {"F2F3", "E7E5", "G2G4", "D8H4"},
         {},
         "xeque-mate",
         ownMate,
         false},
        {"opponent mated",
         true,
         nullptr,
         {"F2F3", "E7E5", "G2G4", "D8H4"},
         {},
         "xeque-mate",
         opponentMated,
         false},
        {"stalemate",
         false,
         "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1",
         {"F1F7"},
         {},
         "empate por afogamento",
         drawn,
         false},
        {"no mate possible",
         false,
         "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1",
         {"E1D2"},
         {},
         "empate: nenhum lado pode dar mate",
         drawn,
         false},
        {"threefold repetition claimed",
         false,
         nullptr,
         {"G1F3", "G8F6", "F3G1", "F6G8", "G1F3", "G8F6", "F3G1", "F6G8"},
         [](GameSession &s) { s.ClaimDraw(); },
         "empate por repetição",
         drawn,
         false},
        {"resignation",
         false,
         nullptr,
         {"E2E4"},
         [](GameSession &s) { s.End(GameEnd::OwnResignation); },
         NewsOfEnd(GameEnd::OwnResignation, true).state,
         QStringLiteral("end %1").arg(int(GameEnd::OwnResignation)),
         true},
        {"interruption",
         true,
         nullptr,
         {"E2E4"},
         [](GameSession &s) { s.End(GameEnd::InterruptedByPlayer); },
         NewsOfEnd(GameEnd::InterruptedByPlayer, false).state,
         QStringLiteral("end %1").arg(int(GameEnd::InterruptedByPlayer)),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opponent.told.clear();
        heard.clear();
        shown.clear();
        StartLocal(c.playerBlack, c.fen);
        Play(c.moves);
        if (c.then)
            c.then(session);
        EXPECT_TRUE(session.Over());
        EXPECT_EQ(session.EndState(), c.endState);
        ASSERT_FALSE(opponent.told.isEmpty());
        EXPECT_EQ(opponent.told.last(), c.toldLast);
        EXPECT_EQ(heard.size(), c.toldInWords ? 1 : 0);
        EXPECT_EQ(shown.size(), c.toldInWords ? 1 : 0);
        // The window stays open after a game against the computer.
        for (const EndingNews &news : shown)
            EXPECT_FALSE(news.closesWindow);
        // An ended game is not ended again, and the next game starts afresh.
        EXPECT_FALSE(session.MayEndGame("sem partida"));
        StartLocal(false);
        EXPECT_FALSE(session.Over());
        EXPECT_TRUE(session.EndState().isEmpty());
    }
}

// Each side's time runs out under a time control: the side that ran out loses.
TEST_F(Session, ATimeOutEndsTheGameForEitherSide) {
    struct Case {
        const char *name;
        QStringList moves; ///< made before the time runs out: whose clock runs
        GameEnd end;
    };
    const QList<Case> cases = {
        {"player's time", {}, GameEnd::OwnTimeOut},
        {"opponent's time", {"E2E4"}, GameEnd::OpponentTimeOut},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        StartLocal(false, nullptr, TimeControl{60000, 0});
        Play(c.moves);
        now += 30000;
        session.CheckTimeOut();
        EXPECT_FALSE(session.Over());
        now += 31000;
        session.CheckTimeOut();
        EXPECT_TRUE(session.Over());
        ASSERT_EQ(heard.size(), 1);
        EXPECT_EQ(heard[0].text, NewsOfEnd(c.end, true).text);
        // The clocks stand still from the ending on.
        const qint64 left = session.Clock().Figure(c.moves.isEmpty(), now);
        now += 5000;
        session.ClockTick();
        EXPECT_EQ(session.Clock().Figure(c.moves.isEmpty(), now), left);
    }
}

// Only the player's own moves reach the opponent, with the player's time; the moves of a
// replay or of an opened game reach nobody and take no time.
TEST_F(Session, OnlyThePlayersOwnMovesReachTheOpponent) {
    StartLocal(false);
    now += 2500;
    Play({"E2E4"});
    now += 4000;
    Play({"E7E5"});
    now += 1500;
    Play({"G1F3"});
    EXPECT_EQ(opponent.told, QStringList({"move E2E4 2500", "move G1F3 4000"}));

    const GameClock before = session.Clock();
    now += 9000;
    session.ReplayGame();
    PlacedGame opened;
    opened.start = *ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr);
    opened.moves = PlacedGame::MovesOfRecord({"D2D4 D7D5"});
    session.PutOnBoard(opened, GameSession::Placing::Silent);
    EXPECT_EQ(opponent.told.size(), 2);
    EXPECT_EQ(before.Used(true), 4000);
    EXPECT_EQ(session.LastMoveFrom(), D7);
    EXPECT_EQ(session.LastMoveTo(), D5);
}

// The player's promotion is asked and told; the opponent's waits for its piece, is judged
// with it, and a pawn that would stay a pawn, or a piece for another square, is refused.
TEST_F(Session, PromotionsOfBothSides) {
    StartLocal(false, "8/P6k/8/8/8/8/6p1/K7 w - - 0 1");
    Play({"A7A8"});
    EXPECT_EQ(board.PieceAt(A8), 'N');
    EXPECT_EQ(opponent.told.last(), QStringLiteral("promotion %1 n").arg(int(A8)));

    int awaited = 0;
    session.OnAwaitingPromotion = [&] { ++awaited; };
    session.ReceiveMove("G2G1");
    session.ReceiveMove("G2G1");
    EXPECT_EQ(awaited, 1);
    EXPECT_EQ(board.PieceAt(G2), 'p');
    EXPECT_FALSE(session.PlayerToMove());
    session.ReceivePromotion({QString::number(G1), "p"});
    session.ReceivePromotion({QString::number(H1), "q"});
    EXPECT_EQ(board.PieceAt(G2), 'p');
    session.ReceivePromotion({QString::number(G1), "q"});
    EXPECT_EQ(board.PieceAt(G1), 'q');
    EXPECT_TRUE(session.PlayerToMove());
}

// A draw offer waits for the answer until the game ends; the computer weighs none.
TEST_F(Session, ADrawOfferWaitsUntilTheGameEnds) {
    StartLocal(false);
    EXPECT_FALSE(session.MayOfferDraw());
    EXPECT_TRUE(texts.last().startsWith("O computador não aceita propostas de empate"));
    int offers = 0;
    session.OnDrawOffered = [&] { ++offers; };
    session.ReceiveDrawOffer();
    session.ReceiveDrawOffer();
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(session.DrawOfferPending());
    session.End(GameEnd::OwnResignation);
    EXPECT_FALSE(session.DrawOfferPending());
}

/// A game on line against the game server in memory, the player white.
class OnlineSession : public Session {
protected:
    /// `rated` games have a clock, as only those can be rated.
    void StartOnline(bool rated = false) {
        StartParameters start;
        start.rated = rated;
        if (rated)
            start.timeControl = TimeControl{600000, 5000};
        start.mode = StartParameters::OnlineGame;
        start.playerNumber = 0;
        start.gameId = 1234;
        start.relayFileName = "1234.txt";
        start.ownCode = 7;
        start.opponentCode = 9;
        start.ownName = "Bia";
        start.opponentName = "Ana";
        ASSERT_TRUE(session.Start(start));
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void Receive(const QStringList &lines) {
        server.relay += lines;
        session.Online().Relay().RelayPoll();
        Settle();
    }
    QStringList Written() const {
        QStringList lines;
        for (const QString &body : server.PostsTo("includes/env.asp"))
            lines.append(body.section("&msg=", 1).section("&voltar=", 0, 0));
        return lines;
    }
};

TEST_F(OnlineSession, MovesTravelBothWaysAndTheOpponentsResignationEndsTheGame) {
    StartOnline();
    EXPECT_EQ(session.OpponentName(), "Ana");
    EXPECT_EQ(session.OpponentInWords(), "Ana");
    EXPECT_EQ(session.OwnName(), "Bia");
    now += 8500;
    board.PlayMoveText("E2E4");
    Settle();
    EXPECT_EQ(Written(), QStringList({"0-PLAY-E2E4-8500"}));
    Receive({"1-PLAY-E7E5-3000"});
    EXPECT_EQ(board.PieceAt(E5), 'p');
    // The same move again is already on the board: nothing is refused or played twice.
    Receive({"1-PLAY-E7E5-3000"});
    EXPECT_TRUE(session.PlayerToMove());
    Receive({"1-ABANDON-"});
    EXPECT_TRUE(session.Over());
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].text, NewsOfEnd(GameEnd::OpponentResigned, true).text);
    EXPECT_FALSE(session.ClosingResigns());
}

TEST_F(OnlineSession, TheServerSaysWhenTheOpponentsWindowLeftAndCameBack) {
    StartOnline();
    // The server's news of the opponent's reads, as its game pages give them.
    server.pollReplies = {"0|Ana saiu do servidor. A partida continua quando voltar.", "",
                          "0|Ana voltou ao servidor."};
    for (int i = 0; i < 3; ++i)
        session.Online().GamePollTick();
    Settle();
    EXPECT_EQ(texts, QStringList({"Ana saiu do servidor. A partida continua quando voltar.",
                                  "Ana voltou ao servidor."}));
    EXPECT_FALSE(session.Over()) << "the game waits for the opponent";
    board.PlayMoveText("E2E4");
    Settle();
    Receive({"1-PLAY-E7E5-3000"});
    EXPECT_EQ(board.PieceAt(E5), 'p') << "play goes on";
}

TEST_F(OnlineSession, AWindowStartedAgainPutsTheSeatsEarlierMovesOnTheBoardAndSendsNone) {
    StartOnline();
    // The relay of the game as the earlier window of this seat (white) left it.
    Receive({"Brancas=Bia", "Pretas=Ana", "0-PLAY-E2E4-100", "1-PLAY-E7E5-100"});
    EXPECT_EQ(board.PieceAt(E4), 'P');
    EXPECT_EQ(board.PieceAt(E5), 'p');
    EXPECT_TRUE(session.PlayerToMove());
    EXPECT_TRUE(Written().isEmpty()) << "the relay has those moves already";
    board.PlayMoveText("G1F3");
    Settle();
    ASSERT_EQ(Written().size(), 1);
    EXPECT_TRUE(Written()[0].startsWith("0-PLAY-G1F3-"));
    // Read back, the window's own line is not played again; the opponent's next one is.
    Receive({Written()[0], "1-PLAY-B8C6-100"});
    EXPECT_EQ(board.PieceAt(C6), 'n');
    EXPECT_TRUE(session.PlayerToMove());
}

TEST_F(OnlineSession, AnEarlierWindowsPromotionIsNeitherAskedNorSentAgain) {
    StartOnline();
    session.StartFromState(*ParseFen("7k/1P6/8/8/8/8/8/K7 w - - 0 1", nullptr));
    int asked = 0;
    session.AskPromotion = [&asked] {
        ++asked;
        return 'n';
    };
    // The piece is the one the earlier window chose and the opponent has, not the player's
    // usual choice nor a queen.
    Receive({"0-PLAY-B7B8-100", "0-PROMOTION-2-r-"});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(board.PieceAt(B8), 'R');
    EXPECT_FALSE(session.PlayerToMove());
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(OnlineSession, AnEarlierWindowsPromotionWithoutItsPieceIsAskedOnceAndOnlyThePieceIsSent) {
    // The earlier window closed while its player chose: the opponent and the server wait for
    // the piece, and the move itself is on the relay already.
    StartOnline();
    session.StartFromState(*ParseFen("7k/1P6/8/8/8/8/P7/K7 w - - 0 1", nullptr));
    int asked = 0;
    session.AskPromotion = [&asked] {
        ++asked;
        return 'n';
    };
    Receive({"0-PLAY-B7B8-100"});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(board.PieceAt(B8), 'N');
    EXPECT_EQ(Written(), QStringList({"0-PROMOTION-2-n-"}));
    Receive({"0-PROMOTION-2-n-"});
    EXPECT_EQ(asked, 1) << "read back, the line is the window's own";
}

// A window started again reads the relay from its first line and hears the game again: the
// takebacks on it, made in the earlier window or by the opponent, leave the board as the
// server and the opponent have it, each answer heard in its turn, a request only with it.
struct CatchUpCase {
    const char *what;  ///< whose request, and its answer
    QStringList lines; ///< after the opening
    QList<QPair<Square, char>> squares;
    bool playerToMove;
    QString said;
};

void PrintTo(const CatchUpCase &c, std::ostream *out) {
    *out << c.what;
}

class CatchUpTakeback : public OnlineSession, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUpTakeback, LeavesTheBoardAsTheRelayLeftItAndHearsTheAnswer) {
    const CatchUpCase &c = GetParam();
    int asked = 0;
    session.OnTakebackAsked = [&asked] { ++asked; };
    StartOnline();
    Receive(QStringList({"Brancas=Bia", "Pretas=Ana", "0-PLAY-E2E4-100", "1-PLAY-E7E5-100",
                         "0-PLAY-G1F3-200", "1-PLAY-B8C6-200", "0-PLAY-F1C4-300"}) +
            c.lines);
    for (const auto &[square, piece] : c.squares)
        EXPECT_EQ(board.PieceAt(square), piece) << "square " << square;
    EXPECT_EQ(session.PlayerToMove(), c.playerToMove);
    EXPECT_FALSE(session.TakebackPending());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(texts, QStringList({c.said}));
    EXPECT_TRUE(Written().isEmpty()) << "the relay has every answer already";
}

const CatchUpCase catchUpCases[] = {
    {"OwnAccepted", // and the game went on from the position before
     {"0-VOLTAR-", "1-ACEITOVOLTAR-", "0-PLAY-F1B5-400", "1-PLAY-A7A6-300"},
     {{F1, ' '}, {C4, ' '}, {B5, 'B'}, {A6, 'p'}},
     true,
     OfferWords::TakebackAccepted("Ana")},
    {"OwnDeclined",
     {"0-VOLTAR-", "1-RECUSOVOLTAR-"},
     {{F1, ' '}, {C4, 'B'}},
     false,
     OfferWords::TakebackDeclined("Ana")},
    {"OpponentsAccepted", // and the game went on from the position before
     {"1-PLAY-G8F6-300", "1-VOLTAR-", "0-ACEITOVOLTAR-", "1-PLAY-F8C5-400"},
     {{G8, 'n'}, {F6, ' '}, {C5, 'b'}, {C4, 'B'}},
     true,
     OfferWords::TakebackGiven("Ana")},
    {"OpponentsDeclined",
     {"1-PLAY-G8F6-300", "1-VOLTAR-", "0-RECUSOVOLTAR-"},
     {{G8, ' '}, {F6, 'n'}},
     true,
     OfferWords::TakebackRefused()},
};

std::string CatchUpCaseName(const ::testing::TestParamInfo<CatchUpCase> &info) {
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(Relay, CatchUpTakeback, ::testing::ValuesIn(catchUpCases),
                         CatchUpCaseName);

TEST_F(OnlineSession, ThePlayersRequestOpenBeforeTheWindowStartedAgainIsSaidAndItsAnswerHeld) {
    StartOnline();
    Receive({"0-PLAY-E2E4-100", "1-PLAY-E7E5-100", "0-PLAY-G1F3-200", "1-PLAY-B8C6-200",
             "0-PLAY-F1C4-300", "0-VOLTAR-"});
    EXPECT_EQ(texts, QStringList({OfferWords::TakebackSent("Ana")}));
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackAskedAlready());
    EXPECT_TRUE(Written().isEmpty());
    Receive({"1-ACEITOVOLTAR-"});
    EXPECT_EQ(texts.last(), OfferWords::TakebackAccepted("Ana"));
    EXPECT_EQ(board.PieceAt(F1), 'B');
    EXPECT_EQ(board.PieceAt(C4), ' ');
    EXPECT_TRUE(session.PlayerToMove());
}

TEST_F(OnlineSession, TheOpponentsRequestOpenBeforeTheWindowStartedAgainCanStillBeAnswered) {
    StartOnline();
    int asked = 0;
    session.OnTakebackAsked = [&asked] { ++asked; };
    Receive({"0-PLAY-E2E4-100", "1-PLAY-E7E5-100", "0-PLAY-G1F3-200", "1-PLAY-B8C6-200",
             "0-PLAY-F1C4-300", "1-PLAY-G8F6-300", "1-VOLTAR-"});
    EXPECT_TRUE(session.TakebackPending());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(texts, QStringList({OfferWords::TakebackAsked("Ana")}));
    session.AnswerTakeback(true);
    Settle();
    EXPECT_EQ(Written(), QStringList({"0-ACEITOVOLTAR-"}));
    EXPECT_EQ(board.PieceAt(G8), 'n');
    EXPECT_EQ(board.PieceAt(F6), ' ');
    EXPECT_FALSE(session.PlayerToMove());
}

TEST_F(OnlineSession, AnUnderpromotionTakenBackAndMadeAgainBeforeTheWindowStartedAgain) {
    StartOnline();
    Receive({"0-PLAY-E2E4-1", "1-PLAY-D7D5-1", "0-PLAY-E4D5-1", "1-PLAY-C7C6-1", "0-PLAY-D5C6-1",
             "1-PLAY-G8F6-1", "0-PLAY-C6B7-1", "1-PLAY-E7E6-1", "0-PLAY-B7A8-1", "0-PROMOTION-1-n-",
             "0-VOLTAR-", "1-ACEITOVOLTAR-", "0-PLAY-B7A8-1", "0-PROMOTION-1-b-", "1-PLAY-F8E7-1"});
    EXPECT_EQ(board.PieceAt(A8), 'B');
    EXPECT_EQ(board.PieceAt(B7), ' ');
    EXPECT_EQ(board.PieceAt(E7), 'b');
    EXPECT_TRUE(session.PlayerToMove());
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(OnlineSession, AfterCatchingUpTheServersClockReadingIsWhatCounts) {
    StartOnline(true);
    server.clock = "600+5|500000|400000|1";
    Receive({"0-PLAY-E2E4-100", "1-PLAY-E7E5-100", "0-PLAY-G1F3-200", "1-PLAY-B8C6-200",
             "0-PLAY-F1C4-300", "0-VOLTAR-", "1-ACEITOVOLTAR-", "0-PLAY-F1B5-400",
             "1-PLAY-A7A6-300"});
    ASSERT_TRUE(session.PlayerToMove());
    now += 1000;
    EXPECT_EQ(session.Clock().Figure(true, now), 499000) << "white's clock runs";
    EXPECT_EQ(session.Clock().Figure(false, now), 400000);
}

TEST_F(OnlineSession, TheOpponentsDrawOfferIsAcceptedOnTheRelay) {
    StartOnline();
    Receive({"1-EMPATE-"});
    EXPECT_TRUE(session.DrawOfferPending());
    session.AcceptDraw();
    Settle();
    EXPECT_TRUE(session.Over());
    EXPECT_EQ(Written().last(), "0-ACEITOEMPATE-");
    EXPECT_FALSE(session.DrawOfferPending());
}

TEST_F(OnlineSession, ARelayThatTakesNoMoreLinesEndsTheGameByItsReason) {
    StartOnline();
    server.closedWith = QStringLiteral("game closed: the game is over");
    board.PlayMoveText("E2E4");
    Settle();
    EXPECT_TRUE(session.Over());
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last().text, NewsOfEnd(GameEnd::ClosedByServer, true).text);
}

// At the end of a rated game, once its ending is told (its box closed), the player hears the
// rating the server recorded; a casual game asks for none.
TEST_F(OnlineSession, ARatedGameEndsWithTheNewRatingTheServerRecordedAndACasualOneWithout) {
    QStringList events;
    session.OnEndShown = [&](const EndingNews &news) { events.append("shown " + news.text); };
    session.OnRatingNews = [&](const QString &words) { events.append("rating " + words); };
    server.history = "3\t1\t1\r\n1234\t2026-12-14\t7\tBia\t9\tAna\t1-0\tresignation\t600+5"
                     "\trapida\t1\t2\t1532\t+14\t1468\t-14\r\n";
    StartOnline(true);
    // Told before any ending, nothing follows.
    session.EndTold();
    Receive({"1-ABANDON-"});
    Settle();
    // While the box is open nothing is asked, whatever the server already has.
    EXPECT_EQ(events, QStringList({"shown " + NewsOfEnd(GameEnd::OpponentResigned, true).text}));
    EXPECT_TRUE(server.PostsTo("xadrez/partidas.asp").isEmpty());
    session.EndTold();
    session.EndTold();
    Settle();
    EXPECT_EQ(events, QStringList({"shown " + NewsOfEnd(GameEnd::OpponentResigned, true).text,
                                   "rating Seu rating de partidas rápidas: 1.532, mais 14"}));
    EXPECT_EQ(server.PostsTo("xadrez/partidas.asp"), QStringList{"txtcod=7&txtpagina=1&"});
}

// The endings the server reports (a time-out, the opponent's interruption, a bare result)
// leave the window open as the others do: told in words, then the rating when one can have
// changed, and a rematch may be offered.
TEST_F(OnlineSession, AnEndingTheServerReportsLeavesTheWindowOpenForTheRatingAndARematch) {
    const struct {
        const char *name;
        QString poll; ///< the game pages' answer that ends the game
        GameEnd end;
        QString detail; ///< what the ending's words carry
        bool rated;     ///< the ending can have changed the ratings
    } cases[] = {
        {"own time-out", "150||2|tempo", GameEnd::OwnTimeOut, {}, true},
        {"opponent's time-out", "150||1|tempo", GameEnd::OpponentTimeOut, "Ana", true},
        {"result", "150||1", GameEnd::ResultFromServer, "1", true},
        {"opponent's interruption", "130", GameEnd::InterruptedByServer, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server = {};
        server.history = "3\t1\t1\r\n1234\t2026-12-14\t7\tBia\t9\tAna\t1-0\tresignation"
                         "\t600+5\trapida\t1\t2\t1532\t+14\t1468\t-14\r\n";
        GameSession ending{
            board,
            [this] { return now; },
            [this](const QString &url, const QString &body, int) { return server.Post(url, body); },
            "http://site",
            "http://game",
            1000,
            {}};
        QList<EndingNews> told;
        QStringList ratings;
        QStringList said;
        ending.OnEndShown = [&](const EndingNews &news) { told.append(news); };
        ending.OnRatingNews = [&](const QString &words) { ratings.append(words); };
        ending.OnSayText = [&](const QString &text) { said.append(text); };
        StartParameters start;
        start.rated = true;
        start.timeControl = TimeControl{600000, 5000};
        start.mode = StartParameters::OnlineGame;
        start.gameId = 1234;
        start.relayFileName = "1234.txt";
        start.ownCode = 7;
        start.opponentCode = 9;
        start.ownName = "Bia";
        start.opponentName = "Ana";
        ASSERT_TRUE(ending.Start(start));
        Settle();
        server.pollReplies = {c.poll};
        ending.Online().GamePollTick();
        Settle();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].text, NewsOfEnd(c.end, true, c.detail).text);
        EXPECT_FALSE(told[0].closesWindow);
        ending.EndTold();
        Settle();
        EXPECT_EQ(ratings, c.rated ? QStringList{"Seu rating de partidas rápidas: 1.532, mais 14"}
                                   : QStringList{});
        server.rematchReplies = {{true, "1|0", {}, 200, {}}};
        ending.OfferRematch();
        EXPECT_EQ(server.PostsTo("xadrez/chrevanche.asp").size(), 1);
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last(),
                  OfferWords::RematchState(Rematch::State::OfferedByCaller, "Ana", true));
    }
}

TEST_F(OnlineSession, ACasualGameEndsWithoutAskingForARating) {
    QStringList said;
    session.OnRatingNews = [&](const QString &words) { said.append(words); };
    server.history = "3\t1\t1\r\n1234\t2026-12-14\t7\tBia\t9\tAna\t1-0\tresignation\t\t\t0\t2"
                     "\t\t\t\t\r\n";
    StartOnline(false);
    Receive({"1-ABANDON-"});
    Settle();
    EXPECT_TRUE(session.Over());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(server.PostsTo("xadrez/partidas.asp").isEmpty());
}

// Taking back a move by consent: the player asks once for its last move, and the opponent's
// acceptance (a line of the relay) takes it back on the board.
TEST_F(OnlineSession, ThePlayersTakebackRequestAndItsAnswers) {
    StartOnline();
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackNoMove());
    board.PlayMoveText("E2E4");
    Settle();
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackFirstMove());
    Receive({"1-PLAY-E7E5-3000"});
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackAnswered("Ana"));
    board.PlayMoveText("D2D4");
    Settle();
    session.AskTakeback();
    Settle();
    EXPECT_EQ(texts.last(), OfferWords::TakebackSent("Ana"));
    EXPECT_EQ(Written().last(), "0-VOLTAR-");
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackAskedAlready());

    Receive({"1-RECUSOVOLTAR-"});
    EXPECT_EQ(texts.last(), OfferWords::TakebackDeclined("Ana"));
    EXPECT_EQ(board.PieceAt(D4), 'P');
    session.AskTakeback();
    EXPECT_EQ(texts.last(), OfferWords::TakebackAskedAlready()) << "once for each move";

    // Another move, asked again and accepted: the position before it comes back.
    Receive({"1-PLAY-G8F6-3000"});
    board.PlayMoveText("C2C4");
    Settle();
    session.AskTakeback();
    Settle();
    EXPECT_EQ(Written().last(), "0-VOLTAR-");
    Receive({"1-ACEITOVOLTAR-"});
    EXPECT_EQ(texts.last(), OfferWords::TakebackAccepted("Ana"));
    EXPECT_EQ(board.PieceAt(C2), 'P');
    EXPECT_EQ(board.PieceAt(C4), ' ');
    EXPECT_TRUE(session.PlayerToMove());
    // A second acceptance changes nothing.
    Receive({"1-ACEITOVOLTAR-"});
    EXPECT_EQ(board.PieceAt(D4), 'P');
    board.PlayMoveText("G1F3");
    Settle();
    EXPECT_TRUE(Written().last().startsWith("0-PLAY-G1F3-"));
}

TEST_F(OnlineSession, TheOpponentsTakebackRequestIsAnsweredByKeys) {
    StartOnline();
    int asked = 0;
    session.OnTakebackAsked = [&] { ++asked; };
    board.PlayMoveText("E2E4");
    Settle();
    Receive({"1-PLAY-E7E5-3000"});
    board.PlayMoveText("D2D4");
    Settle();
    Receive({"1-PLAY-G8F6-3000", "1-VOLTAR-"});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(session.TakebackPending());
    EXPECT_EQ(texts.last(), OfferWords::TakebackAsked("Ana"));
    Receive({"1-VOLTAR-"});
    EXPECT_EQ(asked, 1) << "heard once";
    session.AnswerTakeback(true);
    Settle();
    EXPECT_EQ(Written().last(), "0-ACEITOVOLTAR-");
    EXPECT_EQ(texts.last(), OfferWords::TakebackGiven("Ana"));
    EXPECT_EQ(board.PieceAt(G8), 'n');
    EXPECT_FALSE(session.PlayerToMove());
    EXPECT_FALSE(session.TakebackPending());
    Receive({"1-PLAY-B8C6-3000"});
    EXPECT_EQ(board.PieceAt(C6), 'n');

    // Declined by the key that declines whatever waits.
    board.PlayMoveText("G1F3");
    Settle();
    Receive({"1-PLAY-G8F6-3000", "1-VOLTAR-"});
    session.DeclineOffer();
    Settle();
    EXPECT_EQ(Written().last(), "0-RECUSOVOLTAR-");
    EXPECT_EQ(board.PieceAt(F6), 'n');
    session.DeclineOffer();
    EXPECT_EQ(texts.last(), OfferWords::NothingToDecline());
}

TEST_F(OnlineSession, ARematchIsHeardOnceAndAcceptedByItsKey) {
    StartOnline();
    session.OfferRematch();
    EXPECT_EQ(texts.last(), OfferWords::RematchNotNow()) << "not while the game goes on";
    std::optional<OnlineSeat> next;
    session.OnRematchMade = [&](const OnlineSeat &seat) { next = seat; };
    Receive({"1-ABANDON-"});
    ASSERT_TRUE(session.Over());
    server.rematchReplies = {{true, "2|0", {}, 200, {}}, {true, "2|0", {}, 200, {}}};
    session.Rematch().PollTick();
    session.Rematch().PollTick();
    EXPECT_EQ(texts.filter("propõe uma revanche").size(), 1) << "heard once";
    EXPECT_EQ(texts.last(),
              OfferWords::RematchState(Rematch::State::OfferedToCaller, "Ana", false));
    server.rematchReplies = {{true, "3|77", {}, 200, {}}};
    session.OfferRematch();
    EXPECT_TRUE(server.PostsTo("xadrez/chrevanche.asp").last().contains("txtact=aceitar"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->gameId, 77);
    EXPECT_EQ(next->playerNumber, 1) << "the colours swapped";
    EXPECT_EQ(next->relayFileName, "77.txt");
    EXPECT_EQ(texts.last(), "Revanche aceita. Você joga com as pretas.");
    EXPECT_FALSE(session.Rematch().Open());
}

TEST_F(OnlineSession, ARematchDeclinedLapsedOrRefusedIsSaid) {
    StartOnline();
    Receive({"1-ABANDON-"});
    server.rematchReplies = {{true, "1|0", {}, 200, {}}};
    session.OfferRematch();
    EXPECT_TRUE(server.PostsTo("xadrez/chrevanche.asp").last().contains("txtact=propor"));
    EXPECT_EQ(texts.last(), "Proposta de revanche enviada a Ana.");
    server.rematchReplies = {{true, "4|0", {}, 200, {}}};
    session.Rematch().PollTick();
    EXPECT_EQ(texts.last(), "Revanche recusada.");
    server.rematchReplies = {{true, "", {}, 409, "the caller offered a rematch already"}};
    session.OfferRematch();
    EXPECT_EQ(texts.last(), "Você já propôs uma revanche nesta partida.");
    server.rematchReplies = {{true, "5|0", {}, 200, {}}};
    session.Rematch().PollTick();
    EXPECT_EQ(texts.last(), "A proposta de revanche expirou.");
    server.rematchReplies = {{true, "6|0", {}, 200, {}}};
    session.Rematch().PollTick();
    EXPECT_EQ(texts.last(), "Ana saiu.");
    EXPECT_FALSE(session.Rematch().Open());
}

} // namespace
