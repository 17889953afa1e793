#include "chessdialog.h"

#include "chessboardview.h"
#include "editlabel.h"
#include "focusreturningdialogs.h"
#include "promotionlist.h"
#include "speechsettings.h"
#include "spokenwords.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace {

/// The window's title for a game so started: a game on line names the opponent.
QString CaptionFor(const StartParameters &start) {
    if (start.mode != StartParameters::OnlineGame)
        return QStringLiteral("Zidodi");
    return QStringLiteral("Zidodi - partida com ") + start.opponentName;
}

} // namespace

Tfrmchessdialog::Tfrmchessdialog(GameWindowServices services, QWidget *parent)
    : QMainWindow(parent), m_board(std::make_unique<TChess>(std::move(services.speaker))),
      xad(*m_board),
      session(
          *m_board, [this] { return m_services.ticks->Now(); },
          [this](const QString &url, const QString &body, int timeOutMs) {
              return m_services.postPage(url, body, timeOutMs);
          },
          services.siteUrl, services.gameUrl, services.relayIntervalMs, services.strongEngine),
      online(session.Online()), m_services(std::move(services)) {
    if (!m_services.ticks)
        m_services.ticks = std::make_unique<SystemTickSource>();
    if (!m_services.postPage)
        m_services.postPage = PostPage;
    if (m_services.heldPost)
        online.Relay().SetHeldPoster(m_services.heldPost);
    m_services.dialogs = std::make_unique<FocusReturningDialogs>(std::move(m_services.dialogs),
                                                                 [this] { ReturnToBoard(); });
    // The title is read out as the window appears, a second before the game starts.
    m_caption = CaptionFor(ParseStartParameters(m_services.parameters));
    setWindowTitle(m_caption);
    setAccessibleName(m_caption);
    CreateBoard();
    CreateSidePanel();
    CreateMenus();
    dlghlp = THelpDialog::Manual();
    ConnectSession();
    FormCreate();
    LinkScreenReader();
}

Tfrmchessdialog::~Tfrmchessdialog() {
    // The board may still call its handlers while it is destroyed; they reach into widgets.
    xad.OnCheck = nullptr;
    xad.OnMoveRealPos = nullptr;
    xad.OnEngineFailure = nullptr;
    xad.SetSquarePointer(nullptr);
    // The view detaches itself from the board, so it goes while the board is still there.
    delete view;
}

void Tfrmchessdialog::CreateBoard() {
    view = new ChessBoardView(xad, this);
    xad.SetSearchDepth(1);
    xad.SetThinkingPriority(tpIdle);
    view->SetStandardSize(Size80);
    view->SetSizeOfBorder(24);
    view->SetSizeOfSquare(60);
    view->SetBorderColor(Qt::blue);
    view->SetDisplayCoords(0);
    view->SetBoardLines(false);
    view->move(0, 0);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setAccessibleName(QStringLiteral("Tabuleiro"));
    view->installEventFilter(this);
    setFocusProxy(view);

    xad.SetSquarePointer(this);
    xad.OnMoveRealPos = [this](TChessBrd *) {
        if (xad.PlacingStartCursor())
            ShowCursorQuietly();
        else
            ShowCursor();
    };
    xad.OnCheck = [this](TChessBrd *, Square, Square) { xadCheck(); };
    // The player's side from the first moment, before the game starts a second later: a
    // screen reader reads the cursor square as soon as the window has the focus.
    const bool playerBlack = ParseStartParameters(m_services.parameters).playerBlack;
    xad.SetPlayBlack(playerBlack);
    xad.SetRealPosition(playerBlack ? E7 : E2);
}

void Tfrmchessdialog::CreateSidePanel() {
    auto *central = new QWidget(this);
    setCentralWidget(central);
    view->setParent(central);
    const int boardSide = view->width();
    resize(boardSide + 420, boardSide + 90);

    lbltempo = new QLabel(central);
    lbltempo->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(central);
    // Read-only and never focused, so keys stay on the board; not greyed out, so a partially
    // sighted player can still read the moves.
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setAccessibleName(QStringLiteral("Lista de jogadas"));
    QFont bold = Memo1->font();
    bold.setBold(true);
    bold.setPixelSize(24);
    Memo1->setFont(bold);

    txtcom = new TEditLabel(QStringLiteral("Jogada em texto"), central);
    txtcom->SetMaxLength(4);
    txtcom->SetAutoEnter(true);
    txtgo = new TEditLabel(QStringLiteral("Ir para a casa"), central);
    for (TEditLabel *entry : {txtcom, txtgo}) {
        entry->EchoCharacter = [this](const QString &clipName) { EchoTyped(clipName); };
        entry->setGeometry(0, boardSide + 4, boardSide, 28);
    }
    connect(txtcom, &TEditLabel::OnOk, this, &Tfrmchessdialog::txtcomOk);
    connect(txtcom, &TEditLabel::OnCancel, this, &Tfrmchessdialog::txtcomCancel);
    connect(txtgo, &TEditLabel::OnOk, this, &Tfrmchessdialog::txtgoOk);
    connect(txtgo, &TEditLabel::OnCancel, this, &Tfrmchessdialog::txtgoCancel);

    lstpro = new PromotionList(central);
    lstpro->setGeometry(boardSide / 2 - 80, boardSide / 2 - 70, 160, 140);
    lstpro->SayNow = [this](const QString &clip) {
        // A screen reader reads each piece of the list itself.
        if (!xad.ScreenReaderSaysCursor())
            xad.Speech().SayNow(clip);
    };

    st = new QStatusBar(this);
    setStatusBar(st);
}

void Tfrmchessdialog::FormCreate() {
    const SpeechSettings settings = ReadSpeechSettings(*m_services.settings);
    if (settings.modo >= modoalgebrico && settings.modo <= modotradicional)
        xad.SetModoSpeak(static_cast<TModeSpeak>(settings.modo));
    TChess::SetSpeechMuted(settings.mute);
    xad.SetSpeakSqquare(settings.casa);

    // Before any game the clock counts from now, not from the system's start.
    session.ResetClock();
    timertempo.setInterval(1000);
    connect(&timertempo, &QTimer::timeout, this, &Tfrmchessdialog::timertempoTimer);
    timertempo.start();
    timerinicial.setInterval(1000);
    timerinicial.setSingleShot(true);
    connect(&timerinicial, &QTimer::timeout, this, &Tfrmchessdialog::timerinicialTimer);
    timerinicial.start();
    view->setFocus();
}

void Tfrmchessdialog::timerinicialTimer() {
    timerinicial.stop();
    xad.LoadOpeningBook();
    StartFromCommandLine();
}

void Tfrmchessdialog::StartFromCommandLine() {
    timerinicial.stop();
    const int left = view->width() + 20;
    const int clientWidth = centralWidget()->width();
    lbltempo->setGeometry(left, 0, clientWidth - left - 30, 28);
    Memo1->setGeometry(left, 30, clientWidth - left - 30, view->height() - 50);
    gameFileName.clear();

    const StartParameters start = ParseStartParameters(m_services.parameters);
    m_caption = CaptionFor(start);
    if (!session.Start(start)) {
        if (!start.error.isEmpty()) {
            UpdateTitle(QStringLiteral("nenhuma partida começada"));
            TellPlayer(QStringLiteral("Erro"), start.error);
        } else {
            UpdateTitle(QString());
        }
        return;
    }
    mnumodoedit->setEnabled(false);
    ShowClockChoice();
    RefreshTitle();
    if (!start.timeControlWarning.isEmpty())
        TellPlayer(QStringLiteral("Relógio"), start.timeControlWarning);
    if (!start.pgnFile.isEmpty())
        ImportPgnFile(start.pgnFile);
    if (start.puzzles)
        StartPuzzles(start.puzzleTheme, start.puzzlePlayer);
}

void Tfrmchessdialog::UpdateTitle(const QString &state) {
    const QString title = state.isEmpty() ? m_caption : m_caption + QStringLiteral(" - ") + state;
    setWindowTitle(title);
    setAccessibleName(title);
}

void Tfrmchessdialog::PointAtSquare(Square sq) {
    if (!view->isVisible())
        return;
    const int half = view->SizeOfSquare() / 2;
    QCursor::setPos(view->mapToGlobal(view->SquareOrigin(sq) + QPoint(half, half)));
}

bool Tfrmchessdialog::eventFilter(QObject *watched, QEvent *event) {
    const bool keysForTheWindow = watched == view || watched == txtcom || watched == txtgo;
    if (keysForTheWindow && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        FormKeyDown(key->key(), key->modifiers());
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isPrint())
            FormKeyPress(text.at(0));
        return true;
    }
    // The drawn board shows a review's board while one is open: pieces are not moved there.
    if (watched == view && event->type() == QEvent::MouseButtonPress && ReviewRefusesPlay())
        return true;
    // Menus show their items' status tips, all empty, which would wipe the last move off
    // the status bar.
    if (watched == this && event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void Tfrmchessdialog::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Closing ends the game at once, whatever is still queued or playing.
    timertempo.stop();
    online.GamePollTimer().stop();
    timerinicial.stop();
    event->accept();
}
