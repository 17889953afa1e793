// The game window's clock and every way a game ends.
#include "chessdialog.h"

#include "chessboardview.h"
#include "editlabel.h"
#include "promotionlist.h"
#include "spokenwords.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

bool Tfrmchessdialog::PlayerToMove() const {
    return xad.WhiteToMove() != xad.PlayBlack();
}

void Tfrmchessdialog::StartGameClock() {
    // The clock of a new game starts now, not at the system's start.
    lastMoveTick = m_services.ticks->Now();
}

void Tfrmchessdialog::timertempoTimer() {
    timertempo.stop();
    ShowAndCheckClock();
    timertempo.start();
}

void Tfrmchessdialog::xadOkMove(Square from, Square to) {
    lastMoveTick = m_services.ticks->Now();
    // Moves replayed from a record, or made after the end, are not played now: they stop
    // no clock and earn no increment.
    if (!m_replaying && !GameOver())
        clock.MoveMade(xad.PieceColor(to) == 1, lastMoveTick);
    ApplyComputerBudget();
    SendOwnMove(from, to);
    // A review shows its own board: the game's marks come back when it ends.
    if (m_review) {
        m_review->gameLastFrom = from;
        m_review->gameLastTo = to;
    } else {
        view->SetLastMove(from, to);
    }
    m_moveNews.clear();
    // The board writes the move's record and text right after this event; what shows them
    // (the move list, the status bar, automatic saving) runs once the move is complete. A
    // replay shows its result once, at its end, and saves nothing: its game is not a new one,
    // and the file saved to may still be another game's.
    if (!m_replaying)
        QTimer::singleShot(0, this, &Tfrmchessdialog::AfterMove);
}

void Tfrmchessdialog::xadGameStart() {
    // A review belongs to the game it began in.
    CloseReview();
    // The board's ending belonged to the last game; an online game's stays with OnlineGame.
    m_boardEnded = false;
    StartGameClock();
    StartClocks();
    view->SetLastMove(None, None);
    m_moveNews.clear();
    m_gameState.clear();
    st->clearMessage();
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    RefreshTitle();
}

void Tfrmchessdialog::AfterMove() {
    if (mnuautosave->isChecked())
        mnusaveClick();
    ShowMoveMade();
}

void Tfrmchessdialog::EndReplay() {
    m_replaying = false;
    // A game put back on the board goes on with the side to move's clock running.
    StartClocks();
    if (view->LastMoveFrom() != None)
        QTimer::singleShot(0, this, &Tfrmchessdialog::ShowMoveMade);
}

void Tfrmchessdialog::ShowMoveMade() {
    // A typed move or a book reply puts the cursor on its square without saying it: the
    // move announcement is playing, and a screen reader must not read the square over it.
    view->PlaceCursorQuietly(static_cast<Square>(SpokenBoard().RealPosition()));
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    if (mnumodoedit->isChecked()) {
        xad.SetPlayBlack(!xad.WhiteToMove());
        return;
    }
    st->showMessage(LastMoveInWords() + m_moveNews);
    RefreshTitle();
}

void Tfrmchessdialog::AddMoveNews(const QString &news) {
    m_moveNews += news;
    st->showMessage(st->currentMessage() + news);
}

void Tfrmchessdialog::xadMate() {
    AddMoveNews(QStringLiteral(" Mate!"));
    m_boardEnded = true;
    m_gameState = QStringLiteral("xeque-mate");
    RefreshTitle();
    // The mated player's window writes MATE. The winner's board has seen the mate itself: it
    // ends now, in the words of a win, rather than wait for that line and meet the server's
    // bare result first.
    online.End(PlayerToMove() ? GameEnd::OwnMate : GameEnd::OpponentMated);
}

void Tfrmchessdialog::xadCheck() {
    AddMoveNews(QStringLiteral(" Check"));
}

void Tfrmchessdialog::xadPromotion(Square to, char &piece) {
    if (m_replaying) {
        if (!m_replayPromotions.isEmpty())
            piece = m_replayPromotions.takeFirst();
        return;
    }
    // The computer's pawn, or the opponent's, becomes what its mover chose.
    const bool playersPawn = IsWhiteLetter(xad.PieceAt(to)) != xad.PlayBlack();
    if (!playersPawn)
        return;
    // The keys and the focus go together, so that what a screen reader says has the focus
    // is what takes the keys: against the computer the choice ends the typed move and both
    // go back to the board; on line the typed move comes back, with the focus.
    const bool typing = txtcom->Active();
    // The list takes the focus straight from the typed move: by way of the board, a screen
    // reader would read the board's square over the move still being said.
    lstpro->Open();
    txtcom->SetActive(false);
    // A screen reader reads the list's name and piece, which say what the clips would.
    if (!xad.ScreenReaderSaysCursor())
        xad.Speech().Say(QStringLiteral("promotion.wav"), true);
    piece = lstpro->Ask();
    view->setFocus();
    if (typing && IsOnline())
        txtcom->SetActive(true);
    else if (typing)
        SayFocusNews(QStringLiteral("textooff.wav"));
    online.SendPromotion(to, piece);
}

void Tfrmchessdialog::mnuguestempateClick() {
    if (!MayRun(WindowCommand::OfferDraw))
        return;
    if (gameMode == StartParameters::NoGame) {
        xad.Speech().SayText(QStringLiteral("Não há partida em andamento para sugerir empate"));
        return;
    }
    if (!PlayerToMove()) {
        TellPlayer(QStringLiteral("Aguarde"),
                   QStringLiteral("Aguarde sua vez para sugerir o empate!"));
        return;
    }
    // A draw offer travels only between two players on line.
    OfferDraw();
}

bool Tfrmchessdialog::MayEndGame(const QString &noGameWords) {
    if (gameMode == StartParameters::NoGame) {
        xad.Speech().SayText(noGameWords);
        return false;
    }
    if (GameOver()) {
        xad.Speech().SayText(QStringLiteral("A partida já terminou"));
        return false;
    }
    return true;
}

void Tfrmchessdialog::mnuwaitClick() {
    if (!MayEndGame(QStringLiteral("Não há partida em andamento para interromper")))
        return;
    if (!m_services.dialogs->Confirm(
            this, QStringLiteral("Interromper a partida"),
            QStringLiteral("Tem certeza de que deseja interromper a partida?"), StartsOn::No))
        return;
    // An online game tells the server, which tells the opponent, and closes the window; a
    // game against the computer ends here and stays on the board.
    if (!online.End(GameEnd::InterruptedByPlayer))
        EndLocalGame(GameEnd::InterruptedByPlayer);
}

void Tfrmchessdialog::mnudesistirClick() {
    // On line, closing the window resigns, after the same question.
    if (IsOnline()) {
        close();
        return;
    }
    if (!MayEndGame(QStringLiteral("Não há partida em andamento para abandonar")))
        return;
    if (m_services.dialogs->Confirm(this, QStringLiteral("Abandonar"),
                                    QStringLiteral("Tem certeza de que deseja abandonar o jogo?"),
                                    StartsOn::No))
        EndLocalGame(GameEnd::OwnResignation);
}

bool Tfrmchessdialog::FormCloseQuery() {
    // An ending that closes the window has said all it had to.
    if (m_closingByEnd)
        return true;
    if (GameOver()) {
        xad.Speech().SayNow(QStringLiteral("cair.wav"));
        return true;
    }
    if (online.IsLive()) {
        if (!m_services.dialogs->Confirm(
                this, QStringLiteral("Abandonar"),
                QStringLiteral("Tem certeza de que deseja abandonar o jogo?"), StartsOn::No))
            return false;
        online.End(GameEnd::OwnResignation);
    }
    return true;
}

void Tfrmchessdialog::EndLocalGame(GameEnd end) {
    // The computer neither finishes its search nor answers a later move.
    xad.StopThinking();
    xad.SetAutoPlay(false);
    clock.Stop(m_services.ticks->Now());
    m_boardEnded = true;
    // The computer has no name: its time-out is the opponent's ("O tempo do seu oponente").
    EndingNews news = NewsOfEnd(end, !xad.PlayBlack());
    // The window stays open: the game can still be looked at, reviewed and saved.
    news.closesWindow = false;
    HearEnd(news);
    ShowEnd(news);
}

void Tfrmchessdialog::RefreshTitle() {
    if (gameMode == StartParameters::NoGame) {
        UpdateTitle(QString());
        return;
    }
    QString state = xad.PlayBlack() ? QStringLiteral("você joga com as pretas")
                                    : QStringLiteral("você joga com as brancas");
    if (!m_gameState.isEmpty())
        state += QStringLiteral(", ") + m_gameState;
    else
        state += xad.WhiteToMove() ? QStringLiteral(", vez das brancas")
                                   : QStringLiteral(", vez das pretas");
    UpdateTitle(state);
}
