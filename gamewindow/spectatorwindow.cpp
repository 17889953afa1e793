/*
 * Shows a game two others play and lets the spectator only look at it. The constructor builds the
 * board, its view, a clock label, a read-only move list and a status bar, then hands the board to
 * a SpectatorSession that reads the game from the server. The session's reports refresh the move
 * list, status and title. A one-second timer redraws the clock, and a single-shot timer starts
 * watching a second later. Keys and clicks on the view pass through the event filter: those that
 * would play are refused in words and the rest become board queries.
 */
#include "spectatorwindow.h"

#include "chessboardview.h"
#include "clocktext.h"
#include "endingwords.h"
#include "speechsettings.h"
#include "spokenwords.h"
#include "waitingread.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace {

/// The keys that would play or send on the player's window: the space bar picks up and
/// drops, F2 types a move, Ctrl+L starts a position, Ctrl+E claims a draw and Ctrl+Shift+E
/// accepts one.
bool PlaysOrSends(int key, Qt::KeyboardModifiers modifiers) {
    // The space bar is refused whatever modifiers are held; the other keys count only with their
    // exact modifiers.
    if (key == Qt::Key_Space)
        return true;
    if (key == Qt::Key_F2 && modifiers == Qt::NoModifier)
        return true;
    if (key == Qt::Key_L && modifiers == Qt::ControlModifier)
        return true;
    // The caller has already removed the keypad modifier, so Ctrl+E on either keyboard part
    // matches.
    return key == Qt::Key_E && (modifiers == Qt::ControlModifier ||
                                modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

// Members are built in declaration order, so the board takes services.speaker before the rest of
// services is moved into m_services.
SpectatorWindow::SpectatorWindow(GameWindowServices services, QWidget *parent)
    : QMainWindow(parent), m_board(std::make_unique<TChess>(std::move(services.speaker))),
      m_services(std::move(services)),
      m_session(
          *m_board, [this] { return m_services.ticks->Now(); },
          [this](const QString &url, const QString &body, int timeOutMs) {
              // The lambdas read m_services when they are called, not now, so the defaults set
              // just below apply to every read.
              return m_services.postPage(url, body, timeOutMs);
          },
          m_services.siteUrl, m_services.relayIntervalMs) {
    // These fill in a tick source and a poster the caller left empty; the session calls neither
    // before StartWatching.
    if (!m_services.ticks)
        m_services.ticks = std::make_unique<SystemTickSource>();
    if (!m_services.postPage)
        m_services.postPage = PostPage;
    // As the players' windows, a spectator hears each move as the server stores it.
    if (m_services.heldPost)
        m_session.SetHeldPoster(m_services.heldPost, WaitingRead::MaximumSeconds);
    // This parse only builds the caption; StartWatching parses again and reports any error. The
    // names are shown only when both are given.
    const StartParameters start = ParseStartParameters(m_services.parameters);
    m_caption = QStringLiteral("Zidodi - assistindo");
    if (!start.whiteName.isEmpty() && !start.blackName.isEmpty())
        m_caption += QStringLiteral(" %1 contra %2").arg(start.whiteName, start.blackName);
    setWindowTitle(m_caption);
    setAccessibleName(m_caption);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    m_view = new ChessBoardView(*m_board, central);
    m_view->SetStandardSize(Size80);
    m_view->SetSizeOfBorder(24);
    m_view->SetSizeOfSquare(60);
    m_view->SetBorderColor(Qt::blue);
    m_view->move(0, 0);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setAccessibleName(QStringLiteral("Tabuleiro"));
    m_view->installEventFilter(this);
    m_view->SetSquareDescriber(
        [this](Square sq) { return SquareInWords(m_board->PieceAt(sq), sq); });
    setFocusProxy(m_view);
    // The window is the board's side plus room for the column on its right. With a side of 600, it
    // is 1020 by 690, and the column spans x 620 to 1000.
    const int side = m_view->width();
    resize(side + 420, side + 90);
    m_clockLabel = new QLabel(central);
    m_clockLabel->setAlignment(Qt::AlignCenter);
    m_clockLabel->setGeometry(side + 20, 0, 380, 28);
    m_moves = new QPlainTextEdit(central);
    m_moves->setReadOnly(true);
    m_moves->setFocusPolicy(Qt::NoFocus);
    m_moves->setAccessibleName(QStringLiteral("Lista de jogadas"));
    m_moves->setGeometry(side + 20, 30, 380, side - 50);
    m_status = new QStatusBar(this);
    setStatusBar(m_status);

    const SpeechSettings settings = ReadSpeechSettings(*m_services.settings);
    // A stored mode outside the known range is ignored, and the board keeps its own mode.
    if (settings.modo >= modoalgebrico && settings.modo <= modotradicional)
        m_board->SetModoSpeak(static_cast<TModeSpeak>(settings.modo));
    TChess::SetSpeechMuted(settings.mute);
    m_board->SetSpeakSqquare(settings.casa);
    // When the setting was never stored, the cursor is said only if a screen reader was found
    // running.
    m_board->SetScreenReaderSaysCursor(settings.leitor.value_or(m_services.screenReaderRunning));
    // Keeps the view's highlighted square on the board's cursor whenever the cursor moves.
    m_board->OnMoveRealPos = [this](TChessBrd *) {
        m_view->SetCursorSquare(static_cast<Square>(m_board->RealPosition()));
    };
    m_board->SetRealPosition(E2);

    m_session.OnMoveMade = [this](Square from, Square to) { ShowMove(from, to); };
    m_session.OnSayText = [this](const QString &text) { m_board->Speech().SayText(text); };
    m_session.OnClockReading = [this] { ShowClock(); };
    m_session.OnEnded = [this](const QString &words) {
        m_status->showMessage(words);
        RefreshTitle();
        ShowClock();
    };
    // Redrawing every second shows the local count going on between the server's readings.
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &SpectatorWindow::ShowClock);
    m_clockTimer.start();
    // As the player's window, the game starts a second after the window shows, once the
    // screen reader has read its title.
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(1000);
    connect(&m_startTimer, &QTimer::timeout, this, &SpectatorWindow::StartWatching);
    m_startTimer.start();
    m_view->setFocus();
}

SpectatorWindow::~SpectatorWindow() {
    // Cleared first because the callback captures this and uses the view deleted next.
    m_board->OnMoveRealPos = nullptr;
    // The view detaches itself from the board, so it goes while the board is still there.
    delete m_view;
}

void SpectatorWindow::StartWatching() {
    // Stopping also covers a direct call made before the timer fired, so the session cannot be
    // started twice.
    m_startTimer.stop();
    const StartParameters start = ParseStartParameters(m_services.parameters);
    // A bad command line is said and shown, and the session is never started.
    if (!start.error.isEmpty()) {
        m_board->Speech().SayText(start.error);
        m_status->showMessage(start.error);
        return;
    }
    m_session.Start({start.gameId, start.whiteName, start.blackName});
    // The list shows whatever the board holds once Start returns.
    m_moves->setPlainText(m_board->PartidaTexto().join(QLatin1Char('\n')));
    m_view->RepaintBoard();
    RefreshTitle();
    ShowClock();
}

void SpectatorWindow::ShowMove(Square from, Square to) {
    m_view->SetLastMove(from, to);
    // The board writes the move's records right after this event.
    QTimer::singleShot(0, this, [this] {
        m_moves->setPlainText(m_board->PartidaTexto().join(QLatin1Char('\n')));
        m_status->showMessage(MoveTextInWords(m_board->OldStringPlay()));
        RefreshTitle();
    });
}

void SpectatorWindow::ShowClock() {
    const GameClock &clock = m_session.Clock();
    const quint32 now = m_services.ticks->Now();
    m_clockLabel->setText(
        ClockText(clock.Limited(), clock.Figure(true, now), clock.Figure(false, now)));
}

void SpectatorWindow::RefreshTitle() {
    // For example: caption, " - ", the watched word, then ", vez das pretas", or the ending once
    // the session has one.
    QString state = EndingText(EndingWord::WatchedState);
    if (!m_session.EndState().isEmpty())
        state += QStringLiteral(", ") + m_session.EndState();
    else
        state += m_board->WhiteToMove() ? QStringLiteral(", vez das brancas")
                                        : QStringLiteral(", vez das pretas");
    const QString title = m_caption + QStringLiteral(" - ") + state;
    setWindowTitle(title);
    setAccessibleName(title);
}

void SpectatorWindow::Refuse() {
    m_board->Speech().SayText(SpectatorSession::RefusalWords());
}

void SpectatorWindow::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The board itself still receives the unstripped modifiers below.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (PlaysOrSends(key, mods)) {
        Refuse();
        return;
    }
    // The label is refreshed first, so the spoken time is current rather than up to a second old.
    if (key == Qt::Key_F12 && mods == Qt::NoModifier) {
        ShowClock();
        m_board->Speech().SayText(m_clockLabel->text());
        return;
    }
    if (key == Qt::Key_F11)
        m_board->SpeakOpeningName();
    else if (key == Qt::Key_F8)
        m_board->SpeakPieces(mods != Qt::ShiftModifier);
    else
        m_board->KeyDown(key, modifiers);
}

bool SpectatorWindow::eventFilter(QObject *watched, QEvent *event) {
    // Every key press on the view is taken here, so none reaches the view's own handling.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        KeyDown(key->key(), key->modifiers());
        return true;
    }
    // A drag would move a piece on the board.
    if (watched == m_view && event->type() == QEvent::MouseButtonPress) {
        Refuse();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SpectatorWindow::closeEvent(QCloseEvent *event) {
    m_clockTimer.stop();
    m_startTimer.stop();
    // Stops reading and frees the seat on the server before the window goes.
    m_session.Leave();
    event->accept();
}
