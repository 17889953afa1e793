// The game window's part of an online game: wiring the online game to the board, the menus
// and the speech, and the board's side of moves, promotions, draws and endings on line.
#include "chessdialog.h"

#include "chessboardview.h"

#include "movetext.h"
#include "pagefetch.h"
#include "relayline.h"
#include "squarealphabet.h"
#include "wiretext.h"

#include <QAction>

void Tfrmchessdialog::ConnectOnline() {
    if (!m_services.postPage)
        m_services.postPage = PostPage;
    online.OnOpponentMove = [this](const QString &move) { ReceivePlay(move); };
    online.OnServerMove = [this](int from, int to, qint64 usedMs) {
        ReceiveOpponentMoveFromServer(from, to, usedMs);
    };
    online.OnPromotion = [this](const QStringList &args) { ReceivePromotion(args); };
    online.OnDrawOffer = [this] { DrawOfferReceived(); };
    online.OnServerMessage = [this](const QString &text) { xad.Speech().SayText(text); };
    online.OnHear = [this](const EndingNews &news) { HearEnd(news); };
    online.OnShow = [this](const EndingNews &news) {
        // The move that ended the game may still be being said ("... mate, deitou"): a box
        // opened now would hold its last clips until the player answers, and a screen reader
        // would read the box over them.
        AfterClips([this, news] { ShowEnd(news); });
    };
    online.OnSendFailed = [this](const QString &caption, const QString &text) {
        TellPlayer(caption, text);
    };
    online.OnTrouble = [this] { SayConnectionLost(); };
    online.OnServerClock = [this](const ClockReply &reading) { ReceiveServerClock(reading); };
    online.MoveUnderWay = [this] { return xad.MoveUnderWay(); };
    xad.OnMoveComplete = [this](TChessBrd *, Square, Square) { online.MoveComplete(); };
}

void Tfrmchessdialog::StartOnline(const StartParameters &start) {
    ShowClockChoice();
    online.Start({start.playerNumber, start.gameId, start.relayFileName, start.ownCode,
                  start.opponentCode, start.ownName, start.opponentName, start.timeControl});
}

bool Tfrmchessdialog::MayRun(WindowCommand command) {
    const QString refusal = online.Refusal(command);
    if (refusal.isEmpty())
        return true;
    xad.Speech().SayText(refusal);
    return false;
}

void Tfrmchessdialog::SendOwnMove(Square from, Square to) {
    // A replay or an opened game puts moves on the board that nobody plays now.
    if (!online.IsLive() || m_replaying || mnumodoedit->isChecked() || xad.AutoPlay())
        return;
    if (xad.PieceColor(to) != (xad.PlayBlack() ? 0 : 1))
        return;
    online.SendOwnMove(QtText(MoveTextOf(from, to)), clock.Used(!xad.PlayBlack()));
}

void Tfrmchessdialog::ReceivePlay(const QString &move) {
    // The same move again (it came first from the game server, or was written again on
    // request) is already on the board: it is not refused as an illegal move.
    if (PlayerToMove() && move.compare(LastMoveText(), Qt::CaseInsensitive) == 0)
        return;
    const auto squares = ParseMoveText(move);
    if (squares && AwaitOpponentPromotion(squares->from, squares->to))
        return;
    // The board checks the move and announces it, or refuses it as illegal.
    xad.PlayMoveText(move);
}

bool Tfrmchessdialog::AwaitOpponentPromotion(Square from, Square to) {
    const char pawn = xad.PlayBlack() ? 'P' : 'p';
    const bool promotes = xad.PieceAt(from) == pawn && SquareRank(to) == (pawn == 'P' ? 8 : 1) &&
                          xad.IsLegalMove(from, to);
    if (!promotes)
        return false;
    // The move is made once its piece is known, so that the board judges the position with
    // that piece (a check, a mate); until then the opponent, who is choosing, is to move.
    if (m_promotionAwaited != to || m_promotionAwaitedFrom != from) {
        m_promotionAwaitedFrom = from;
        m_promotionAwaited = to;
        xad.Speech().Say(QStringLiteral("waitpromo.wav"), true);
    }
    return true;
}

void Tfrmchessdialog::ReceivePromotion(const QStringList &args) {
    const auto choice =
        RelayLine::ParsePromotion({0, std::string(RelayLine::Command::Promotion), Utf8Texts(args)});
    // Only the opponent's pawn waiting on its last move may promote, once, and never stay a
    // pawn.
    const Square from = m_promotionAwaitedFrom;
    const Square to = m_promotionAwaited;
    if (!choice || to == None || choice->square != to || choice->piece == 'p')
        return;
    m_promotionAwaited = None;
    m_promotionAwaitedFrom = None;
    // The board carries out the move with its piece, says it and judges it.
    xad.MakeMove(from, to, choice->piece);
}

void Tfrmchessdialog::DrawOfferReceived() {
    if (mnuempate->isVisible())
        return;
    mnuguestempate->setVisible(false);
    mnuempate->setVisible(true);
    xad.Speech().Say(QStringLiteral("recebeconviteempate.wav"), false);
    // The clip is not all: the screen reader hears the offer and the one key that accepts.
    SayTextAfterClips(QStringLiteral("Seu oponente propõe empate. Para aceitar, tecle Control "
                                     "Shift E; para recusar, continue jogando."));
}

void Tfrmchessdialog::ReceiveOpponentMoveFromServer(int from, int to, qint64 usedMs) {
    // The move may have come through the relay already: it is played only while the
    // opponent is still to move and it is legal there, so it is never played twice.
    if (PlayerToMove() || !xad.IsLegalMove(from, to))
        return;
    clock.SetUsed(xad.PlayBlack(), usedMs);
    // A promotion waits for its piece, which only the relay brings.
    if (AwaitOpponentPromotion(static_cast<Square>(from), static_cast<Square>(to)))
        return;
    xad.PlayMoveText(QtText(MoveTextOf(from, to)));
}

void Tfrmchessdialog::HearEnd(const EndingNews &news) {
    // With a screen reader, a box alone says it; an ending that closes the window without a
    // box is said in words all the same.
    const bool boxed = !news.caption.isEmpty();
    if (xad.ScreenReaderSaysCursor() && boxed)
        return;
    if (!news.clips.isEmpty()) {
        if (news.clipsAtOnce)
            xad.Speech().SayNow(news.clips);
        else
            xad.Speech().Say(news.clips, false);
    }
    if (!news.clipsSayIt && !news.text.isEmpty())
        xad.Speech().SayText(news.text);
}

void Tfrmchessdialog::ShowEnd(const EndingNews &news) {
    // An ended game takes no draw offer and no acceptance.
    mnuempate->setVisible(false);
    mnuguestempate->setVisible(false);
    m_gameState = news.state;
    RefreshTitle();
    if (!news.caption.isEmpty())
        m_services.dialogs->Inform(this, news.caption, news.text);
    if (news.closesWindow) {
        m_closingByEnd = true;
        close();
    }
}

QString Tfrmchessdialog::LastMoveText() const {
    if (view->LastMoveFrom() == None)
        return {};
    return QtText(MoveTextOf(view->LastMoveFrom(), view->LastMoveTo()));
}

void Tfrmchessdialog::mnureenviarClick() {
    if (MayRun(WindowCommand::ResendMove))
        online.QueueResend(QtText(EncodePosition(xad.Position())));
}

void Tfrmchessdialog::mnuempateClick() {
    if (!MayRun(WindowCommand::AcceptDraw))
        return;
    if (!mnuempate->isVisible()) {
        xad.Speech().SayText(QStringLiteral("Não há proposta de empate para aceitar"));
        return;
    }
    online.End(GameEnd::DrawAcceptedByPlayer);
}

void Tfrmchessdialog::OfferDraw() {
    if (gameMode == StartParameters::LocalGame) {
        // The computer weighs no offers; the laws of chess give the draws it may be asked for.
        xad.Speech().SayText(QStringLiteral("O computador não aceita propostas de empate: use "
                                            "Pedir empate, Control E, numa posição repetida "
                                            "três vezes ou após 50 lances sem captura nem "
                                            "movimento de peão"));
        return;
    }
    if (!online.IsLive())
        return;
    if (m_services.dialogs->Confirm(
            this, QStringLiteral("Empate"),
            QStringLiteral("Tem certeza de que deseja sugerir empate ao seu oponente?"),
            StartsOn::Yes)) {
        online.SendDrawOffer();
        xad.Speech().SayText(QStringLiteral("Proposta de empate enviada"));
    }
}

void Tfrmchessdialog::ReceiveServerClock(const ClockReply &reading) {
    // The server's figures win. Which clock counts down until the next reading is the
    // board's side to move: a move on its way runs the server's clock for the side that
    // made it, which would count the mover down here (and could even claim its time).
    ClockReply counted = reading;
    if (counted.running != ClockReply::NoneRunning)
        counted.running = xad.WhiteToMove() ? ClockReply::WhiteRunning : ClockReply::BlackRunning;
    clock.TakeServerReading(counted, m_services.ticks->Now());
    ShowAndCheckClock();
}

void Tfrmchessdialog::SayConnectionLost() {
    xad.Speech().SayText(QStringLiteral("conexão perdida, tentando de novo"));
}
