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

void Tfrmchessdialog::ConnectSession() {
    session.OnMoveMade = [this](Square from, Square to) { xadOkMove(from, to); };
    session.OnGameStarted = [this] { xadGameStart(); };
    session.OnMoveNews = [this](const QString &news) {
        AddMoveNews(news);
        RefreshTitle();
    };
    session.OnSayText = [this](const QString &text) { xad.Speech().SayText(text); };
    session.OnTell = [this](const QString &caption, const QString &text) {
        TellPlayer(caption, text);
    };
    session.OnEndHeard = [this](const EndingNews &news) { HearEnd(news); };
    session.OnEndShown = [this](const EndingNews &news) {
        // On line the move that ended the game may still be being said ("... mate, deitou"):
        // a box opened now would hold its last clips until the player answers, and a screen
        // reader would read the box over them.
        if (IsOnline())
            AfterClips([this, news] { ShowEnd(news); });
        else
            ShowEnd(news);
    };
    session.OnRatingNews = [this](const QString &words) {
        // Shown where the last move's words stand, and heard after the ending's.
        ShowStatus(words, StatusKind::News);
        SayTextAfterClips(words);
    };
    session.OnDrawOffered = [this] { DrawOfferReceived(); };
    session.OnAwaitingPromotion = [this] {
        xad.Speech().Say(QStringLiteral("waitpromo.wav"), true);
    };
    session.OnClockReading = [this] { ShowAndCheckClock(); };
    session.AskPromotion = [this] { return xadPromotion(); };
}

void Tfrmchessdialog::timertempoTimer() {
    timertempo.stop();
    ShowAndCheckClock();
    timertempo.start();
}

void Tfrmchessdialog::xadOkMove(Square from, Square to) {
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
    if (!session.Replaying())
        QTimer::singleShot(0, this, &Tfrmchessdialog::AfterMove);
}

void Tfrmchessdialog::xadGameStart() {
    // A review belongs to the game it began in.
    CloseReview();
    ResetClockWarnings();
    ShowDrawItems();
    view->SetLastMove(None, None);
    ShowCursorQuietly();
    m_moveNews.clear();
    ShowStatus(QString(), StatusKind::Move);
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    RefreshTitle();
}

void Tfrmchessdialog::AfterMove() {
    if (m_autoSave)
        mnusaveClick();
    ShowMoveMade();
}

void Tfrmchessdialog::EndReplay() {
    ResetClockWarnings();
    if (session.LastMoveFrom() != None)
        QTimer::singleShot(0, this, &Tfrmchessdialog::ShowMoveMade);
}

void Tfrmchessdialog::ShowMoveMade() {
    // A typed move or a book reply puts the cursor on its square without saying it: the
    // move announcement is playing, and a screen reader must not read the square over it.
    view->PlaceCursorQuietly(static_cast<Square>(SpokenBoard().RealPosition()));
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    // A replay shows its result once it is over.
    if (session.Replaying())
        return;
    ShowStatus(LastMoveInWords() + m_moveNews, StatusKind::Move);
    RefreshTitle();
}

void Tfrmchessdialog::AddMoveNews(const QString &news) {
    m_moveNews += news;
    ShowStatus(st->currentMessage() + news, StatusKind::Move);
}

void Tfrmchessdialog::xadCheck() {
    AddMoveNews(QStringLiteral(" Check"));
}

char Tfrmchessdialog::xadPromotion() {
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
    const char piece = lstpro->Ask();
    view->setFocus();
    if (typing && IsOnline())
        txtcom->SetActive(true);
    else if (typing)
        SayFocusNews(QStringLiteral("textooff.wav"));
    return piece;
}

void Tfrmchessdialog::mnuguestempateClick() {
    // A draw offer travels only between two players on line.
    if (!session.MayOfferDraw())
        return;
    if (AskPlayer(QStringLiteral("Empate"),
                  QStringLiteral("Tem certeza de que deseja sugerir empate ao seu oponente?"),
                  StartsOn::Yes))
        session.OfferDraw();
}

void Tfrmchessdialog::ShowDrawItems() {
    // An ended game takes no draw offer and no acceptance.
    mnuempate->setVisible(session.DrawOfferPending());
    mnuguestempate->setVisible(!session.DrawOfferPending() && !session.Over());
}

void Tfrmchessdialog::mnuwaitClick() {
    if (!session.MayEndGame(QStringLiteral("Não há partida em andamento para interromper")))
        return;
    if (!ConfirmInterruption())
        return;
    // An online game tells the server, which tells the opponent, and closes the window; a
    // game against the computer ends here and stays on the board.
    session.End(GameEnd::InterruptedByPlayer);
}

bool Tfrmchessdialog::ConfirmInterruption() {
    return AskPlayer(QStringLiteral("Interromper a partida"),
                     QStringLiteral("Tem certeza de que deseja interromper a partida?"),
                     StartsOn::No);
}

void Tfrmchessdialog::mnudesistirClick() {
    // On line, closing the window resigns, after the same question.
    if (IsOnline()) {
        close();
        return;
    }
    if (!session.MayEndGame(QStringLiteral("Não há partida em andamento para abandonar")))
        return;
    if (AskPlayer(QStringLiteral("Abandonar"),
                  QStringLiteral("Tem certeza de que deseja abandonar o jogo?"), StartsOn::No))
        session.End(GameEnd::OwnResignation);
}

bool Tfrmchessdialog::FormCloseQuery() {
    // An ending that closes the window has said all it had to.
    if (m_closingByEnd)
        return true;
    if (GameOver()) {
        xad.Speech().SayNow(QStringLiteral("cair.wav"));
        return true;
    }
    if (session.ClosingResigns()) {
        if (!AskPlayer(QStringLiteral("Abandonar"),
                       QStringLiteral("Tem certeza de que deseja abandonar o jogo?"), StartsOn::No))
            return false;
        session.End(GameEnd::OwnResignation);
    }
    return true;
}

void Tfrmchessdialog::RefreshTitle() {
    if (session.GameMode() == StartParameters::NoGame) {
        UpdateTitle(QString());
        return;
    }
    QString state = session.PlayerBlack() ? QStringLiteral("você joga com as pretas")
                                          : QStringLiteral("você joga com as brancas");
    if (!session.EndState().isEmpty())
        state += QStringLiteral(", ") + session.EndState();
    else
        state += xad.WhiteToMove() ? QStringLiteral(", vez das brancas")
                                   : QStringLiteral(", vez das pretas");
    UpdateTitle(state);
}
