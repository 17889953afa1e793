// "Revisar a partida": the player's moves judged by the strongest engine at hand, away from
// the window thread, then the player's mistakes walked one by one with keys, on a spoken
// board of the review's own, which the drawn board shows too. Leaving the review returns to
// the game as it was.
#include "chessdialog.h"

#include "boardgame.h"
#include "chessboardview.h"
#include "moveadvice.h"
#include "puzzlewords.h"
#include "reviewwords.h"
#include "san.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

/// What the keys of the review do, said when the analysis is ready.
const QString ReviewKeys = QStringLiteral(
    "Control seta para a direita ou para a esquerda: próximo ou anterior erro; Control seta "
    "para cima: a posição antes do erro; Control seta para baixo: a melhor sequência, lance a "
    "lance; Esc: voltar à partida.");

int MovesOf(const ReviewedGame &game, bool white) {
    int count = 0;
    for (const ReviewedMove &played : game.moves)
        count += played.before.whiteToMove == white;
    return count;
}

} // namespace

void Tfrmchessdialog::CreateReviewItem(QMenu *menu) {
    AddItem(menu, QStringLiteral("Revisar a partida"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), &Tfrmchessdialog::mnurevisarClick);
}

TChess &Tfrmchessdialog::SpokenBoard() {
    return m_review ? m_review->board : xad;
}

void Tfrmchessdialog::mnurevisarClick() {
    Speaker &speech = xad.Speech();
    if (m_review) {
        SayReviewProgress();
        return;
    }
    if (session.GameMode() == StartParameters::NoGame) {
        speech.SayText(QStringLiteral("Nenhuma partida para revisar"));
        return;
    }
    if (IsOnline() && !GameOver()) {
        speech.SayText(QStringLiteral("A partida pela internet pode ser revisada quando terminar"));
        return;
    }
    // The player's clock would run on, unseen, through the review.
    if (session.Clock().Limited() && !GameOver()) {
        speech.SayText(QStringLiteral("A partida com relógio pode ser revisada quando terminar"));
        return;
    }
    const bool playerWhite = !xad.PlayBlack();
    ReviewedGame game = ReplayForReview(GameOnBoard(xad));
    if (MovesOf(game, playerWhite) == 0) {
        speech.SayText(QStringLiteral("Ainda não há lances seus para revisar"));
        return;
    }
    const std::vector<BoardState> positions = game.Positions();
    // A new board mutes every board; the review's keeps the player's setting, and its
    // cursor stays where the player left it, without being said again.
    const bool muted = TChess::SpeechMuted();
    m_review =
        std::make_unique<ReviewSession>(std::move(game), playerWhite, xad, m_services.strongEngine);
    TChess &board = m_review->board;
    board.SetAutoPlay(false);
    board.SetPlayBlack(xad.PlayBlack());
    board.SetModoSpeak(xad.ModoSpeak());
    board.SetSpeakSqquare(xad.SpeakSqquare());
    // A screen reader reads the review's squares as it reads the game's: once.
    board.SetScreenReaderSaysCursor(xad.ScreenReaderSaysCursor());
    board.SetState(xad.State());
    board.SetRealPosition(xad.RealPosition());
    TChess::SetSpeechMuted(muted);
    // The drawn board shows the review's board, for a player who looks as well as listens.
    board.AnimateMoves = xad.AnimateMoves;
    board.OnMoveRealPos = [this](TChessBrd *) { ShowCursor(); };
    m_review->gameLastFrom = session.LastMoveFrom();
    m_review->gameLastTo = session.LastMoveTo();
    view->ShowBoard(board);

    const int serial = ++m_reviewSerial;
    m_review->analyser.Start(
        positions, m_services.reviewBudget, this,
        [this, serial](const QString &why) {
            if (m_review && serial == m_reviewSerial)
                xad.Speech().SayText(why +
                                     QStringLiteral("; a revisão continua com o próprio motor"));
        },
        [this, serial](const std::vector<EngineAnswer> &judged) {
            if (m_review && serial == m_reviewSerial)
                ReviewAnalysed(judged);
        });
    speech.SayText(QStringLiteral("Analisando a partida..."));
}

void Tfrmchessdialog::ReviewAnalysed(const std::vector<EngineAnswer> &judged) {
    m_review->mistakes = FindMistakes(m_review->game, judged, m_review->playerWhite);
    m_review->analysed = true;
    const int count = static_cast<int>(m_review->mistakes.size());
    QString words = AnalysisDoneWords(count) + QLatin1Char(' ') +
                    (count ? ReviewKeys : QStringLiteral("Esc: voltar à partida."));
    const auto &mistakes = m_review->mistakes;
    if (std::any_of(mistakes.begin(), mistakes.end(), IsBigMistake))
        words += QLatin1Char(' ') + PuzzleText(PuzzleWord::MistakesOffer);
    xad.Speech().SayText(words);
}

void Tfrmchessdialog::SayReviewProgress() {
    if (!m_review->analysed) {
        xad.Speech().SayText(QStringLiteral("Ainda analisando a partida: %1 de %2 posições")
                                 .arg(m_review->analyser.Judged())
                                 .arg(m_review->analyser.Total()));
        return;
    }
    xad.Speech().SayText(QStringLiteral("Revisão: ") +
                         MistakeCountWords(static_cast<int>(m_review->mistakes.size())) +
                         QStringLiteral(". ") + ReviewKeys);
}

bool Tfrmchessdialog::ReviewKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_review)
        return false;
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        LeaveReview();
        return true;
    }
    if (key == Qt::Key_Space)
        return ReviewRefusesPlay();
    const bool reviewKey =
        modifiers == Qt::ControlModifier &&
        (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Down);
    if (!reviewKey)
        return false;
    if (!m_review->analysed) {
        SayReviewProgress();
        return true;
    }
    if (m_review->mistakes.empty()) {
        xad.Speech().SayText(QStringLiteral("Nenhum erro seu nesta partida; Esc volta à partida"));
        return true;
    }
    if (key == Qt::Key_Right || key == Qt::Key_Left)
        SayMistake(key == Qt::Key_Right ? 1 : -1);
    else if (m_review->current < 0)
        xad.Speech().SayText(QStringLiteral("Ouça antes um erro com Control seta para a direita"));
    else if (key == Qt::Key_Up)
        ShowMistakePosition();
    else
        PlayBetterLineMove();
    return true;
}

bool Tfrmchessdialog::ReviewRefusesPlay() {
    if (!m_review)
        return false;
    xad.Speech().SayText(QStringLiteral("Na revisão não se joga; Esc volta à partida"));
    return true;
}

void Tfrmchessdialog::SayMistake(int step) {
    const int next = m_review->current + step;
    if (next < 0 || next >= static_cast<int>(m_review->mistakes.size())) {
        xad.Speech().SayText(step > 0 ? QStringLiteral("Não há mais erros")
                                      : QStringLiteral("Não há erro antes deste"));
        return;
    }
    m_review->current = next;
    m_review->linePlayed = 0;
    xad.Speech().SayText(MistakeWords(m_review->mistakes[next]));
}

void Tfrmchessdialog::ShowMistakePosition() {
    const Mistake &mistake = m_review->mistakes[m_review->current];
    m_review->board.SetState(mistake.before);
    m_review->board.ClearHistory();
    m_review->linePlayed = 0;
    view->SetLastMove(None, None);
    view->RepaintBoard();
    xad.Speech().SayText(QStringLiteral("Posição antes do lance %1, vez das %2")
                             .arg(mistake.moveNumber)
                             .arg(mistake.before.whiteToMove ? QStringLiteral("brancas")
                                                             : QStringLiteral("pretas")));
}

void Tfrmchessdialog::PlayBetterLineMove() {
    const Mistake &mistake = m_review->mistakes[m_review->current];
    TChess &board = m_review->board;
    if (m_review->linePlayed >= static_cast<int>(mistake.betterLine.size())) {
        xad.Speech().SayText(QStringLiteral("Fim da melhor sequência"));
        return;
    }
    // The line starts from the position before the mistake.
    if (m_review->linePlayed == 0) {
        board.SetState(mistake.before);
        board.ClearHistory();
        view->RepaintBoard();
    }
    const BoardMove &move = mistake.betterLine[m_review->linePlayed];
    const QString words = SuggestedMoveWords(board.State(), move.from, move.to);
    // The move is said once, in the review's words, not announced by the board as well.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    PlayBoardMove(board, move);
    TChess::SetSpeechMuted(muted);
    view->SetLastMove(move.from, move.to);
    xad.Speech().SayText((m_review->linePlayed == 0 ? QStringLiteral("Melhor: ") : QString()) +
                         words);
    ++m_review->linePlayed;
}

void Tfrmchessdialog::LeaveReview() {
    const bool wasAnalysing = !m_review->analysed;
    CloseReview();
    xad.Speech().SayText(wasAnalysing ? QStringLiteral("Análise cancelada; de volta à partida")
                                      : QStringLiteral("De volta à partida"));
}

void Tfrmchessdialog::CloseReview() {
    if (!m_review)
        return;
    // The review board goes only once the view has let go of it, and the view already
    // names the game's squares when it shows them again.
    const std::unique_ptr<ReviewSession> ending = std::move(m_review);
    view->ShowBoard(xad);
    view->SetLastMove(ending->gameLastFrom, ending->gameLastTo);
    // Put back quietly: "De volta à partida" is being said.
    view->PlaceCursorQuietly(static_cast<Square>(xad.RealPosition()));
}
