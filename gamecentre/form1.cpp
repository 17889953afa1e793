/*
 * The centre's main window: it builds one page of lists and buttons and a menu bar, passes every
 * button, menu choice and list key to a CentreSession, and turns the session's signals into what
 * the player sees and hears. Control goes from the window into the session (Connect, Invite,
 * ReadHistory and the rest) and comes back through the signals connected in the constructor, whose
 * slots enable or disable menus, fill lists and speak. Clips and words that must be heard at once
 * go to the speaker, and words that must follow a clip go to m_afterClips. Text a running screen
 * reader will read by itself is not spoken as well. The clock, rated and private choices are read
 * from and kept in the settings when there are settings.
 */
#include "form1.h"

#include "abouttext.h"
#include "clockchoices.h"
#include "currentitemnews.h"
#include "enterpressesbuttons.h"
#include "helpdialog.h"
#include "menubarkey.h"
#include "rankingpage.h"
#include "spokenquestion.h"
#include "timecontrolwords.h"
#include "userlist.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

// m_dlglogin and m_session are built from members of m_services, so m_services must be declared
// before them in the class. m_session takes the ping timer out of m_services, which leaves
// m_services.pingTimer empty from here on. No getter is passed, so the session fetches pages with
// its default.
TForm1::TForm1(CentreServices services, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)),
      m_dlglogin(*m_services.dialogs, *m_services.browser, m_services.siteUrl),
      m_session(std::move(m_services.pingTimer), *m_services.launcher, *m_services.browser,
                m_services.siteUrl, m_services.poster) {
    resize(544, 375);
    // A held poster is set only when the services supply one; otherwise the presence cycle keeps
    // the one the session gave it.
    if (m_services.heldPoster)
        m_session.ktlog().SetHeldPoster(m_services.heldPoster);
    m_session.ktlog().SetWaitSeconds(m_services.pingWaitSeconds);
    // The centre's buttons and its dialogs' buttons answer Enter as well as Space.
    EnterPressesButtons::Install();
    // The widgets and actions must exist before the signals are connected below, because every
    // slot touches them. The final setFocus also needs cmdconnect.
    BuildPage();
    BuildMenu();
    OpenMenuBarWithF10(*this);
    statusBar()->setObjectName(QStringLiteral("st"));
    setWindowTitle(DefaultCaption());
    // These connections are same-thread, so each slot runs inside the session call that emits the
    // signal. For example, ShowConnected and ShowNews have both run by the time Connect returns to
    // mnuconnectClick.
    connect(&m_session, &CentreSession::LoggedIn, this, &TForm1::ShowConnected);
    connect(&m_session, &CentreSession::NewsRead, this, &TForm1::ShowNews);
    connect(&m_session, &CentreSession::ListChanged, this, &TForm1::ShowList);
    connect(&m_session, &CentreSession::Disconnected, this, &TForm1::ShowDisconnected);
    connect(&m_session, &CentreSession::Told, this, &TForm1::Tell);
    connect(&m_session, &CentreSession::Shown, this,
            [this](const QString &caption, const QString &text) {
                m_services.dialogs->Inform(this, caption, text);
            });
    connect(&m_session, &CentreSession::HistoryRead, this, &TForm1::ShowHistory);
    connect(&m_session, &CentreSession::ChallengesChanged, this, &TForm1::ShowChallenges);
    connect(&m_session, &CentreSession::ChallengeSaid, this,
            [this](const QString &text) { m_afterClips.SayText(text); });
    connect(&m_session, &CentreSession::LiveGamesRead, this, &TForm1::ShowLiveGames);
    // The greeting for games left open goes straight to m_afterClips, so it follows any clip still
    // playing.
    connect(&m_session, &CentreSession::LiveGamesWaiting, &m_afterClips, &TextAfterClips::SayText);
    connect(&m_session, &CentreSession::RankingRead, this, &TForm1::ShowRanking);
    // The list says the ratings of the class of the clock the player last proposed.
    if (m_services.settings)
        m_session.SetRatingControl(ClockChoices::Read(*m_services.settings));
    // The sent invitation is marked by a clip only. The invited user's name is not spoken.
    connect(&m_session, &CentreSession::InvitationSent, this,
            [this] { m_services.speaker->Say(QStringLiteral("convite2.wav"), false); });
    // Before the login the only useful first step is connecting, so the focus starts there.
    cmdconnect->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BuildPage() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setAccessibleName(QStringLiteral("Centro de jogos"));
    // One page only: Tab goes straight to the page's controls, not to its tab.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(PageControl1);
    // Left unnamed, the pages' stack is what a screen reader names when the window comes
    // back without a focused control ("painel sobreposto").
    if (auto *pages = PageControl1->findChild<QStackedWidget *>())
        pages->setAccessibleName(QStringLiteral("Centro de jogos"));
    paguser = new QWidget;
    paguser->setAccessibleName(QStringLiteral("Usuários"));
    PageControl1->addTab(paguser, QStringLiteral("USUÁRIOS"));

    lbluser = new QLabel(QStringLiteral("Lista dos usuários"), paguser);
    lbluser->setAlignment(Qt::AlignCenter);
    // The user list stays disabled until ShowConnected, which runs once the first ping after a
    // login has come back.
    lstuser = new QListWidget(paguser);
    lstuser->setFixedSize(200, 120);
    lstuser->setEnabled(false);
    // ListFilled is false before any login, so the list gets its plain name, not the
    // nobody-on-line one.
    NameUserList();
    // The filter sends this list's keys and focus to eventFilter. The other lists are hooked the
    // same way below.
    lstuser->installEventFilter(this);
    lbluser->setBuddy(lstuser);
    // The news box is read-only but selectable by keyboard, so the player can move through it. It
    // is enabled only when ShowNews receives news that is not empty.
    txtpri = new QTextEdit(paguser);
    txtpri->setFixedSize(300, 125);
    txtpri->setReadOnly(true);
    txtpri->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtpri->setAccessibleName(QStringLiteral("Notícias"));
    txtpri->setEnabled(false);

    lblhistory = new QLabel(QStringLiteral("Minhas partidas"), paguser);
    lsthistory = new QListWidget(paguser);
    lsthistory->setAccessibleName(QStringLiteral("Minhas partidas"));
    lsthistory->installEventFilter(this);
    lblhistory->setBuddy(lsthistory);
    // Shown once the player asks for the games.
    lblhistory->hide();
    lsthistory->hide();
    lblandamento = new QLabel(QStringLiteral("Partidas em andamento"), paguser);
    lstandamento = new QListWidget(paguser);
    lstandamento->setAccessibleName(QStringLiteral("Partidas em andamento"));
    lstandamento->installEventFilter(this);
    lblandamento->setBuddy(lstandamento);
    lblandamento->hide();
    lstandamento->hide();

    lbldesafios = new QLabel(QStringLiteral("Desafios abertos"), paguser);
    lstdesafios = new QListWidget(paguser);
    // The challenges list is usable only while logged in: ShowConnected enables it and
    // ShowDisconnected clears and disables it.
    lstdesafios->setEnabled(false);
    NameChallengeList();
    lstdesafios->installEventFilter(this);
    lbldesafios->setBuddy(lstdesafios);

    lblranking = new QLabel(QStringLiteral("Classificação"), paguser);
    lstranking = new QListWidget(paguser);
    lstranking->setAccessibleName(QStringLiteral("Classificação"));
    lstranking->installEventFilter(this);
    lblranking->setBuddy(lstranking);
    // Shown once the player asks for a ranking.
    lblranking->hide();
    lstranking->hide();

    // CONECTAR and DESCONECTAR take turns in the same spot: ShowConnected and ShowDisconnected
    // each show one and hide the other.
    cmdconnect = new QPushButton(QStringLiteral("CONECTAR"), paguser);
    cmdsair = new QPushButton(QStringLiteral("DESCONECTAR"), paguser);
    cmdsair->hide();
    cmdmicro = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO"), paguser);
    cmdmicropretas = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO - PRETAS"), paguser);
    cmdexercicios = new QPushButton(QString::fromUtf8("EXERCÍCIOS"), paguser);

    // The user list and the news sit side by side, with the button row under them. Below that,
    // each of the four lists spans both columns: history, challenges, live games, ranking.
    auto *grid = new QGridLayout(paguser);
    grid->addWidget(lbluser, 0, 0);
    grid->addWidget(lstuser, 1, 0);
    grid->addWidget(txtpri, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdconnect);
    buttons->addWidget(cmdsair);
    buttons->addWidget(cmdmicro);
    buttons->addWidget(cmdmicropretas);
    buttons->addWidget(cmdexercicios);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(lblhistory, 3, 0, 1, 2);
    grid->addWidget(lsthistory, 4, 0, 1, 2);
    grid->addWidget(lbldesafios, 5, 0, 1, 2);
    grid->addWidget(lstdesafios, 6, 0, 1, 2);
    grid->addWidget(lblandamento, 7, 0, 1, 2);
    grid->addWidget(lstandamento, 8, 0, 1, 2);
    grid->addWidget(lblranking, 9, 0, 1, 2);
    grid->addWidget(lstranking, 10, 0, 1, 2);

    // Tab runs from the users to the news, then through the buttons and then the lists. Qt leaves
    // hidden and disabled widgets out of the tab chain, so the lists that are not shown yet are
    // simply skipped.
    setTabOrder(lstuser, txtpri);
    setTabOrder(txtpri, cmdconnect);
    setTabOrder(cmdconnect, cmdsair);
    setTabOrder(cmdsair, cmdmicro);
    setTabOrder(cmdmicro, cmdmicropretas);
    // The challenges after the buttons, so that the list of users keeps its place; Ctrl+L
    // goes to them at once.
    setTabOrder(cmdmicropretas, cmdexercicios);
    setTabOrder(cmdexercicios, lstdesafios);
    setTabOrder(lstdesafios, lsthistory);
    setTabOrder(lsthistory, lstandamento);
    setTabOrder(lstandamento, lstranking);

    // Each button shares its slot with a menu action, so both take the same path into the session.
    connect(cmdconnect, &QPushButton::clicked, this, &TForm1::mnuconnectClick);
    connect(cmdsair, &QPushButton::clicked, this, &TForm1::mnudisconnectClick);
    connect(cmdmicro, &QPushButton::clicked, this, &TForm1::cmdmicroClick);
    connect(cmdmicropretas, &QPushButton::clicked, this, &TForm1::cmdmicropretasClick);
    connect(cmdexercicios, &QPushButton::clicked, this, &TForm1::cmdexerciciosClick);
}

// The actions that need a login start disabled and are switched together by ShowConnected and
// ShowDisconnected. Entrar, Fechar, the private switch, the computer games, puzzles, Manual and
// Sobre stay available.
void TForm1::BuildMenu() {
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    mnuconnect = arquivo->addAction(QStringLiteral("Entrar"), this, &TForm1::mnuconnectClick);
    mnudisconnect =
        arquivo->addAction(QStringLiteral("Desconectar"), this, &TForm1::mnudisconnectClick);
    mnudisconnect->setEnabled(false);
    mnupartidas =
        arquivo->addAction(QStringLiteral("Minhas &partidas"), this, &TForm1::mnupartidasClick);
    mnupartidas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mnupartidas->setEnabled(false);
    mnuandamento = arquivo->addAction(QStringLiteral("Partidas em &andamento"), this,
                                      &TForm1::mnuandamentoClick);
    // The live games shortcut is a Latin-1 key text that LiveGameList provides, parsed by
    // QKeySequence.
    mnuandamento->setShortcut(QKeySequence(QString::fromLatin1(LiveGameList::Shortcut)));
    mnuandamento->setEnabled(false);
    // A choice kept for every invitation, not a question more before each one.
    mnuprivada = arquivo->addAction(QStringLiteral("Convidar para partidas &privadas"));
    mnuprivada->setCheckable(true);
    // The check mark starts from the kept setting, the same value InvitesPrivate reads for each
    // invitation.
    mnuprivada->setChecked(InvitesPrivate());
    // Each toggle stores "1" or "0" when there are settings, then says the new mode aloud. The
    // mode is spoken because a checkable menu item does not announce itself once the menu closes.
    connect(mnuprivada, &QAction::toggled, this, [this](bool checked) {
        if (m_services.settings)
            m_services.settings->SetValue(QString::fromLatin1(kPrivateSetting),
                                          checked ? QStringLiteral("1") : QStringLiteral("0"));
        m_services.speaker->SayText(
            checked ? QStringLiteral("Seus convites serão para partidas privadas: só vocês dois "
                                     "as encontram em andamento.")
                    : QStringLiteral("Seus convites serão para partidas que todos encontram em "
                                     "andamento."));
    });
    mnuclassificacao =
        arquivo->addAction(QStringLiteral("&Classificação"), this, &TForm1::mnuclassificacaoClick);
    mnuclassificacao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuclassificacao->setEnabled(false);
    // Closing from the menu goes through closeEvent, so the player is asked about an open on-line
    // game there as well.
    mnusair = arquivo->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
    QMenu *desafios = menuBar()->addMenu(QStringLiteral("&Desafios"));
    mnunovodesafio =
        desafios->addAction(QStringLiteral("Novo desafio"), this, &TForm1::mnunovodesafioClick);
    mnunovodesafio->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuretirardesafio = desafios->addAction(QStringLiteral("Retirar desafio"), this,
                                            &TForm1::mnuretirardesafioClick);
    mnuretirardesafio->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnudesafios =
        desafios->addAction(QStringLiteral("Desafios abertos"), this, &TForm1::mnudesafiosClick);
    mnudesafios->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    for (QAction *action : {mnunovodesafio, mnuretirardesafio, mnudesafios})
        action->setEnabled(false);
    // Games against the computer and puzzles need no login, so these actions are never disabled.
    QMenu *exibir = menuBar()->addMenu(QStringLiteral("Jogar contra o Micro"));
    mnumicro = exibir->addAction(QStringLiteral("Você começa com as brancas"), this,
                                 &TForm1::cmdmicroClick);
    mnumicropretas = exibir->addAction(QStringLiteral("Você joga com as pretas"), this,
                                       &TForm1::cmdmicropretasClick);
    exibir->addAction(QString::fromUtf8("Exercícios"), this, &TForm1::cmdexerciciosClick);
    // F1 answers in every state of the window, before the login as after it.
    QMenu *ajuda = menuBar()->addMenu(QStringLiteral("&Ajuda"));
    mnumanual = ajuda->addAction(QStringLiteral("Manual"), this, &TForm1::mnumanualClick);
    mnumanual->setShortcut(QKeySequence(Qt::Key_F1));
    mnusobre = ajuda->addAction(QStringLiteral("Sobre"), this, &TForm1::mnusobreClick);
}

void TForm1::mnumanualClick() {
    THelpDialog::Manual().Execute(this);
}

void TForm1::mnusobreClick() {
    // The about text is both spoken and shown in a box, through Tell.
    Tell(QStringLiteral("Sobre"), AboutText(QStringLiteral("zebrun, o centro de jogos")));
}

// The title is the fixed name followed by "- V" and the session's Version, so with "1.0" it ends
// in "V1.0". After a login, mnuconnectClick adds the user's name in brackets.
QString TForm1::DefaultCaption() const {
    return QStringLiteral("ZEBRUN - V") + QLatin1String(CentreSession::Version);
}

// Connect runs the lambda only when a login can start. The lambda shows the login dialog and
// returns its code and name, and a negative code means the login was cancelled or failed. When
// Connect returns false, nothing more is said or changed here.
void TForm1::mnuconnectClick() {
    const bool connected = m_session.Connect([this] {
        const int code = m_dlglogin.Execute(this);
        return CentreLogin{code, m_dlglogin.UserName};
    });
    if (!connected)
        return;
    // Heard once, without the player having to look for it.
    if (txtpri->isEnabled() && !txtpri->toPlainText().trimmed().isEmpty())
        m_afterClips.SayText(QStringLiteral("Notícias: ") + txtpri->toPlainText());
    // The news waited with the event loop running: the player may have disconnected, or the
    // session ended, meanwhile.
    if (m_session.Connected())
        setWindowTitle(DefaultCaption() + QStringLiteral(" (") + m_session.UserName() +
                       QLatin1Char(')'));
    // A game left behind (a window closed, a computer restarted) is said after the news.
    m_session.GreetLiveGames();
}

// ShowConnected runs on LoggedIn. Focusing the user list fires its FocusIn in eventFilter, which
// starts the timer and reads the current user. The first row is made current when there is none,
// so that Enter has someone to act on.
void TForm1::ShowConnected() {
    mnudisconnect->setEnabled(true);
    mnupartidas->setEnabled(true);
    for (QAction *action : {mnunovodesafio, mnuretirardesafio, mnudesafios})
        action->setEnabled(true);
    lstdesafios->setEnabled(true);
    mnuandamento->setEnabled(true);
    mnuclassificacao->setEnabled(true);
    mnuconnect->setEnabled(false);
    cmdconnect->hide();
    cmdsair->show();
    lstuser->setEnabled(true);
    lstuser->setFocus();
    if (lstuser->currentRow() < 0 && lstuser->count() > 0)
        lstuser->setCurrentRow(0);
}

// One trailing line end is dropped so the box has no empty last line. Selecting all lets
// setAlignment centre every paragraph, and moving to the start then clears the selection. Empty
// news still clear the box, but do not change whether it is enabled.
void TForm1::ShowNews(const QString &news) {
    QString shown = news;
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    txtpri->setPlainText(shown);
    txtpri->selectAll();
    txtpri->setAlignment(Qt::AlignCenter);
    txtpri->moveCursor(QTextCursor::Start);
    if (!news.isEmpty())
        txtpri->setEnabled(true);
}

// The logoff happens only when MayEndSession agrees. The window is reset afterwards by
// ShowDisconnected, through the Disconnected signal.
void TForm1::mnudisconnectClick() {
    if (MayEndSession())
        m_session.Disconnect();
}

// MayEndSession returns true at once when no game started here would lose the server. Otherwise it
// asks, with No as the default, so a stray Enter keeps the session. Both disconnecting and
// closeEvent go through it.
bool TForm1::MayEndSession() {
    if (!m_session.EndingCutsAGame())
        return true;
    return Ask(
        QStringLiteral("Desconectar"),
        QStringLiteral("Uma partida on-line ainda está aberta. Se você desconectar, ela perde a "
                       "ligação com o servidor. Desconectar mesmo assim?"),
        StartsOn::No);
}

// Puts every control back as it was before the login. Clearing m_afterClips drops words still
// waiting for a clip, so nothing about the old list is said after the logoff. The user list is
// emptied before NameUserList renames it.
void TForm1::ShowDisconnected() {
    setWindowTitle(DefaultCaption());
    lstuser->clear();
    lstuser->setEnabled(false);
    m_afterClips.Clear();
    NameUserList();
    mnudisconnect->setEnabled(false);
    mnupartidas->setEnabled(false);
    for (QAction *action : {mnunovodesafio, mnuretirardesafio, mnudesafios})
        action->setEnabled(false);
    lstdesafios->clear();
    lstdesafios->setEnabled(false);
    NameChallengeList();
    mnuandamento->setEnabled(false);
    lsthistory->clear();
    lblhistory->hide();
    lsthistory->hide();
    lstandamento->clear();
    lblandamento->hide();
    lstandamento->hide();
    mnuclassificacao->setEnabled(false);
    lstranking->clear();
    lblranking->hide();
    lstranking->hide();
    mnuconnect->setEnabled(true);
    cmdconnect->show();
    cmdsair->hide();
    cmdconnect->setFocus();
}

// The dialogs call this for each item the player moves to in a choice list, so the item is heard
// when no screen reader is reading it.
std::function<void(const QString &)> TForm1::SayChoice() {
    return [this](const QString &item) {
        // A screen reader reads the list itself; said as well, the two would talk at once.
        if (!m_services.screenReaderRunning)
            m_services.speaker->SayText(item);
    };
}

// The speech starts before the box is shown, so the text is heard together with the box.
void TForm1::Tell(const QString &caption, const QString &text) {
    // A screen reader reads the box itself; said as well, the two would talk over each other.
    if (!m_services.screenReaderRunning)
        m_services.speaker->SayText(text);
    m_services.dialogs->Inform(this, caption, text);
}

// The spoken form of the question comes from SpokenQuestion and depends on which answer the box
// starts on. The returned value is the dialog's answer.
bool TForm1::Ask(const QString &caption, const QString &text, StartsOn startsOn) {
    if (!m_services.screenReaderRunning)
        m_services.speaker->SayText(SpokenQuestion(text, startsOn));
    return m_services.dialogs->Confirm(this, caption, text, startsOn);
}

// A reading always starts at the first page; later pages come from PageDown and PageUp in
// lsthistory.
void TForm1::mnupartidasClick() {
    m_session.ReadHistory(1);
}

void TForm1::ShowHistory(const QString &heading, const QStringList &items) {
    ShowGames(*lblhistory, *lsthistory, heading, items);
}

// Shared by the history, live games and ranking lists. The heading serves as both the label and
// the list's accessible name, so a screen reader names the list by what it now shows. The heading
// is spoken even when a screen reader runs.
void TForm1::ShowGames(QLabel &label, QListWidget &list, const QString &heading,
                       const QStringList &items) {
    list.clear();
    list.addItems(items);
    label.setText(heading);
    list.setAccessibleName(heading);
    label.show();
    list.show();
    if (!items.isEmpty())
        list.setCurrentRow(0);
    list.setFocus();
    m_services.speaker->SayText(heading);
}

void TForm1::mnuandamentoClick() {
    m_session.ReadLiveGames();
}

void TForm1::ShowLiveGames(const QString &heading, const QStringList &items) {
    ShowGames(*lblandamento, *lstandamento, heading, items);
}

// The default item is the remembered class's enum value used as an index. It points at the right
// name only while AllClasses lists the classes in the enum's order. Without a clock, no class is
// remembered and Rapid is proposed.
void TForm1::mnuclassificacaoClick() {
    // The class of the clock last proposed comes first: the ranking the player most likely
    // wants is one Enter away.
    const TimeControl remembered =
        m_services.settings ? ClockChoices::Read(*m_services.settings) : TimeControl{};
    const auto rememberedClass = SpeedClassing::SpeedClassOf(remembered);
    QStringList items;
    for (const SpeedClassing::SpeedClass speed : SpeedClassing::AllClasses)
        items.append(RankingPage::ClassName(speed));
    const int chosen = m_services.dialogs->Choose(
        this, QStringLiteral("Classificação"), items,
        static_cast<int>(rememberedClass.value_or(SpeedClassing::SpeedClass::Rapid)), SayChoice());
    // A cancelled choice gives -1, which this range check rejects along with any index past the
    // classes.
    if (chosen < 0 || chosen >= static_cast<int>(SpeedClassing::AllClasses.size()))
        return;
    m_session.ReadRanking(SpeedClassing::AllClasses[static_cast<std::size_t>(chosen)], 1);
}

void TForm1::ShowRanking(const QString &heading, const QStringList &items) {
    ShowGames(*lblranking, *lstranking, heading, items);
}

// A page is requested only when another exists in that direction. For example, on page 3 of 5,
// PageDown reads page 4; on page 5 of 5 it does nothing.
void TForm1::lstrankingKeyDown(int key) {
    const RankingPage::Page &page = m_session.Ranking();
    if (key == Qt::Key_PageDown && page.header.page < page.header.pages)
        m_session.ReadRanking(page.speed, page.header.page + 1);
    else if (key == Qt::Key_PageUp && page.header.page > 1)
        m_session.ReadRanking(page.speed, page.header.page - 1);
}

void TForm1::SayUserRating() {
    const int row = lstuser->currentRow();
    if (row < 0 || row >= m_session.Users().size())
        return;
    m_afterClips.SayText(m_session.RatingText(m_session.Users()[row]));
}

// Each row's accessible description carries the rating, so a screen reader can read it with the
// user. The loop stops at the shorter of the rows and the users.
void TForm1::DescribeUserRatings() {
    const QVector<TUser> &users = m_session.Users();
    for (int i = 0; i < lstuser->count() && i < users.size(); ++i)
        lstuser->item(i)->setData(Qt::AccessibleDescriptionRole, m_session.RatingText(users[i]));
}

// Enter passes the current row, even -1 when there is none, and OpenArchivedGame tells the player
// why it cannot open it. The page keys follow the same rules as in the ranking.
void TForm1::lsthistoryKeyDown(int key) {
    const ArchiveLine::Header &header = m_session.HistoryPage().header;
    const int row = lsthistory->currentRow();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_session.OpenArchivedGame(row);
    else if (key == Qt::Key_PageDown && header.page < header.pages)
        m_session.ReadHistory(header.page + 1);
    else if (key == Qt::Key_PageUp && header.page > 1)
        m_session.ReadHistory(header.page - 1);
}

// Games against the computer and puzzles are started by the session without any login check.
void TForm1::cmdmicroClick() {
    m_session.StartComputerGame(false);
}

void TForm1::cmdexerciciosClick() {
    m_session.StartPuzzles();
}

void TForm1::cmdmicropretasClick() {
    m_session.StartComputerGame(true);
}

// Applies one step of a ListChanged. The clip is played at once, while text given to m_afterClips
// is heard only after it. RemoveLast deletes the item because takeItem hands it to the caller.
// Append adds an empty item that a later SetText fills, so SetText's index must already exist.
void TForm1::ApplyListStep(const UserListStep &step) {
    // The clip first: the words that go with it follow once it has ended.
    if (!step.clip.isEmpty())
        m_services.speaker->SayNow(step.clip);
    switch (step.kind) {
    case UserListStep::RemoveLast:
        delete lstuser->takeItem(lstuser->count() - 1);
        break;
    case UserListStep::Append:
        lstuser->addItem(QString());
        break;
    case UserListStep::SetText:
        lstuser->item(step.index)->setText(step.text);
        // The player on this item hears its new text: screen readers do not read a list
        // item's name change by themselves, so it is also handed to the screen reader.
        if (step.gameStartsNow) {
            // Its game window opens now and names the opponent: the item's text would only
            // be heard before it.
        } else if (step.index == lstuser->currentRow() && lstuser->hasFocus()) {
            if (QAccessible::isActive()) {
                QAccessibleEvent changed(lstuser, QAccessible::NameChanged);
                changed.setChild(step.index);
                QAccessible::updateAccessibility(&changed);
            }
            // Back from a dialog (the invitation's clock), the screen reader reads the item
            // as the focus arrives, and by then it shows the new text.
            const bool readOnArrival = m_services.screenReaderRunning && m_listFocused.isValid() &&
                                       m_listFocused.elapsed() < kReadOnArrivalMs;
            if (!readOnArrival)
                m_afterClips.SayText(step.text);
        } else if (!step.clip.isEmpty()) {
            // A new invitation is news wherever the player is: the clip alone does not say
            // who invites.
            m_afterClips.SayText(step.text);
        }
        break;
    }
}

// The current row is saved first, because removing items moves it. It is put back only when that
// row still exists. For example, with row 2 current and three users, if one leaves there are two
// rows, and the row Qt left current stays. A saved -1 clears the current row, and then the quiet
// choice of the first user below takes over.
void TForm1::ShowList(const QVector<UserListStep> &steps, const QString &comings) {
    const int selected = lstuser->currentRow();
    for (const UserListStep &step : steps)
        ApplyListStep(step);
    if (!comings.isEmpty())
        m_afterClips.SayText(comings);
    NameUserList();
    DescribeUserRatings();
    if (selected < lstuser->count())
        lstuser->setCurrentRow(selected);
    // A list that was empty has no current item: the first to arrive becomes it, or Enter
    // on the list would act on nobody.
    if (lstuser->currentRow() < 0 && lstuser->count() > 0)
        MakeFirstUserCurrentQuietly();
}

// Blocking the selection model's signals keeps the view from hearing of the change. The view then
// sends no accessibility focus event, and the viewport is repainted by hand so the selection still
// shows.
void TForm1::MakeFirstUserCurrentQuietly() {
    // Made current the usual way, the item would be focused for a screen reader, which then
    // reads its bare name just before the words that say who arrived.
    QItemSelectionModel *selection = lstuser->selectionModel();
    {
        const QSignalBlocker quiet(selection);
        selection->setCurrentIndex(lstuser->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect);
    }
    lstuser->viewport()->update();
}

// The Connected check guards the shortcut too. The chosen clock is stored even if the rated
// question is then cancelled, but no challenge is posted in that case.
void TForm1::mnunovodesafioClick() {
    if (!m_session.Connected())
        return;
    const std::optional<TimeControl> control =
        ChooseTimeControl(QStringLiteral("Relógio do desafio"));
    if (!control)
        return;
    // Only a game with a clock can be rated.
    const std::optional<bool> rated =
        control->Limited() ? ChooseRated(QStringLiteral("Desafio")) : std::optional(false);
    if (rated)
        m_session.PostChallenge(*control, *rated);
}

void TForm1::mnuretirardesafioClick() {
    if (m_session.Connected())
        m_session.WithdrawChallenge();
}

// Ctrl+L moves to the challenges only while the list is enabled, that is, while logged in. The
// first challenge becomes current when none is.
void TForm1::mnudesafiosClick() {
    if (!lstdesafios->isEnabled())
        return;
    lstdesafios->setFocus();
    if (lstdesafios->currentRow() < 0 && lstdesafios->count() > 0)
        lstdesafios->setCurrentRow(0);
}

// The current row may be -1; AcceptChallenge receives it as it is.
void TForm1::lstdesafiosKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_session.AcceptChallenge(lstdesafios->currentRow());
}

// The list is rebuilt only when its texts differ from what it shows. An unchanged ping then keeps
// the selection and does not make a screen reader read the list again. The old row is clamped into
// the new size: for example, row 3 with two challenges left becomes row 1.
void TForm1::ShowChallenges(const QStringList &items, const QString &news) {
    QStringList shown;
    for (int i = 0; i < lstdesafios->count(); ++i)
        shown.append(lstdesafios->item(i)->text());
    if (shown != items) {
        const int row = lstdesafios->currentRow();
        lstdesafios->clear();
        lstdesafios->addItems(items);
        if (!items.isEmpty())
            lstdesafios->setCurrentRow(std::clamp(row, 0, static_cast<int>(items.size()) - 1));
        NameChallengeList();
    }
    if (!news.isEmpty())
        m_afterClips.SayText(news);
}

void TForm1::NameChallengeList() {
    lstdesafios->setAccessibleName(lstdesafios->count() == 0
                                       ? QStringLiteral("Desafios abertos: nenhum")
                                       : QStringLiteral("Desafios abertos"));
}

// Works on the user at the current row, checked against Users(). Delete asks first, with No as the
// default, and acts only when e.Game is not 0, that is, when there is a game with that user to
// cancel.
void TForm1::lstuserKeyDown(int key) {
    const int row = lstuser->currentRow();
    if (row < 0 || row >= m_session.Users().size())
        return;
    // A copy: a ping inside one of the requests below may change the list.
    const TUser e = m_session.Users()[row];
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        switch (m_session.WhatEnterDoes(e)) {
        case CentreSession::EnterDoes::Invite:
            if (const std::optional<TimeControl> control =
                    ChooseTimeControl(QStringLiteral("Relógio da partida com ") + e.Name)) {
                // Only a game with a clock can be rated.
                const std::optional<bool> rated =
                    control->Limited() ? ChooseRated(QStringLiteral("Partida com ") + e.Name)
                                       : std::optional(false);
                if (rated)
                    m_session.Invite(e, *control, *rated, InvitesPrivate());
            }
            break;
        case CentreSession::EnterDoes::Accept:
            m_session.Accept(e);
            break;
        case CentreSession::EnterDoes::Confirm:
            m_session.ConfirmStart(e);
            break;
        case CentreSession::EnterDoes::Nothing:
            break;
        }
        return;
    }
    if (key == Qt::Key_Delete && e.Game != 0 &&
        Ask(QStringLiteral("Cancelar convite"),
            QStringLiteral("Tem certeza de que deseja cancelar o jogo com ") + e.Name +
                QLatin1Char('?'),
            StartsOn::No))
        m_session.Cancel(e);
}

// The items are the control choices, the remembered one added when missing, and then the typed
// entry as the last item. So index choices.size() means typing, and anything past it or -1 means
// cancel. For example, with six choices, 0 to 5 pick a control, 6 asks for one, and 7 or -1 give
// nullopt. A chosen control is stored and becomes the ratings' class even if a later question is
// cancelled.
std::optional<TimeControl> TForm1::ChooseTimeControl(const QString &title) {
    QList<TimeControl> choices = TimeControlChoices();
    const TimeControl remembered =
        m_services.settings ? ClockChoices::Read(*m_services.settings) : TimeControl{};
    // A control typed before stays on the list, so that it is one Enter away again.
    if (!choices.contains(remembered))
        choices.append(remembered);
    QStringList items;
    for (const TimeControl &control : choices)
        items.append(TimeControlWords(control));
    // Dots would be read one by one ("ponto ponto ponto"): the item says what it does.
    items.append(QString::fromUtf8(kTypedTimeControl));
    const int chosen = m_services.dialogs->Choose(
        this, title, items, static_cast<int>(choices.indexOf(remembered)), SayChoice());
    if (chosen < 0 || chosen > choices.size())
        return std::nullopt;
    const std::optional<TimeControl> control =
        chosen < choices.size() ? std::optional(choices[chosen]) : TypeTimeControl();
    if (control && m_services.settings)
        ClockChoices::Store(*m_services.settings, *control);
    // From the next ping on, the list carries the ratings of this invitation's class.
    if (control)
        m_session.SetRatingControl(*control);
    return control;
}

// Without settings, invitations are never private.
bool TForm1::InvitesPrivate() const {
    return m_services.settings &&
           m_services.settings->Value(QString::fromLatin1(kPrivateSetting)) == QLatin1String("1");
}
// Item 0 is friendly and item 1 is rated. The item remembered under "rating" is proposed first. A
// cancel gives nullopt and leaves the setting as it was.
std::optional<bool> TForm1::ChooseRated(const QString &title) {
    const QString setting = QStringLiteral("rating");
    const bool remembered =
        m_services.settings && m_services.settings->Value(setting) == QLatin1String("1");
    const int chosen = m_services.dialogs->Choose(
        this, title, {QStringLiteral("Amistosa"), QStringLiteral("Valendo rating")},
        remembered ? 1 : 0, SayChoice());
    if (chosen < 0 || chosen > 1)
        return std::nullopt;
    if (m_services.settings)
        m_services.settings->SetValue(setting,
                                      chosen == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    return chosen == 1;
}

// A cancelled typing returns nullopt silently. Text that ReadTypedTimeControl rejects is told with
// the allowed ranges, then also gives nullopt, so the caller sends nothing.
std::optional<TimeControl> TForm1::TypeTimeControl() {
    const std::optional<QString> typed = m_services.dialogs->AskText(
        this, QStringLiteral("Relógio personalizado"),
        QStringLiteral("Minutos para cada jogador e, se quiser, segundos por jogada, por "
                       "exemplo 10 5"));
    if (!typed)
        return std::nullopt;
    const std::optional<TimeControl> control = ReadTypedTimeControl(*typed);
    if (!control)
        Tell(QStringLiteral("Relógio personalizado"),
             QStringLiteral("Tempo inválido: digite de 1 a 240 minutos e, se quiser, de 0 "
                            "a 60 segundos por jogada, por exemplo 10 5. O convite não foi "
                            "enviado."));
    return control;
}

// Run from a zero timer after the list's FocusIn, so the item is announced once the focus has
// settled.
void TForm1::AnnounceCurrentUser() {
    AnnounceCurrentItem(lstuser);
}

// "Nobody on line" is added only after a ping has filled the list and found it empty. Before the
// first ping, an empty list means the users are not known yet.
void TForm1::NameUserList() {
    const QString name = QStringLiteral("Lista dos usuários");
    const bool nobody = m_session.ListFilled() && lstuser->count() == 0;
    lstuser->setAccessibleName(nobody ? name + QStringLiteral(": ") + kNobodyOnLine : name);
}

// Acts only when this window is active and no widget holds the focus. The focus goes to the user
// list while it is enabled, that is, while logged in, and otherwise to the connect button.
void TForm1::FocusWhereNeeded() {
    if (QApplication::activeWindow() != this || QApplication::focusWidget())
        return;
    if (lstuser->isEnabled())
        lstuser->setFocus();
    else
        cmdconnect->setFocus();
}

// The zero timer defers FocusWhereNeeded until Qt has finished its own focus restore for this
// activation.
void TForm1::changeEvent(QEvent *event) {
    // Back from a game window or a dialog, the window may have no focused control; the
    // screen reader then reads the window's panes instead of a control.
    // Qt gives the focus back itself just after this event: only what it leaves is handled.
    if (event->type() == QEvent::ActivationChange)
        QTimer::singleShot(0, this, &TForm1::FocusWhereNeeded);
    QMainWindow::changeEvent(event);
}

// Returning true consumes a key so that the list does not also act on it. Every other key and
// event reaches the list. FocusIn is not consumed. It starts m_listFocused, which ApplyListStep
// uses to tell whether a screen reader will read the item on arrival.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // The list's own focus names only the list; the item under the selection follows, so that
    // a screen reader reads who it is (the window may get its focus back only after the login
    // dialog has gone).
    if (watched == lstuser && event->type() == QEvent::FocusIn) {
        m_listFocused.start();
        QTimer::singleShot(0, this, &TForm1::AnnounceCurrentUser);
    }
    if (watched == lstuser && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
            lstuserKeyDown(key);
            return true;
        }
        if (key == Qt::Key_I && press->modifiers() == Qt::ControlModifier) {
            SayUserRating();
            return true;
        }
    }
    if (watched == lstranking && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = lstranking->currentRow();
        // PageDown is taken only on the last row and PageUp only on the first row, or when there
        // is none. Elsewhere the list pages through its own rows. For example, with 20 rows,
        // PageDown on row 19 asks for the next page, while on row 5 it just moves down the list.
        const bool atEnd = row == lstranking->count() - 1 && key == Qt::Key_PageDown;
        const bool atStart = row <= 0 && key == Qt::Key_PageUp;
        if (atEnd || atStart) {
            lstrankingKeyDown(key);
            return true;
        }
    }
    if (watched == lstdesafios && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstdesafiosKeyDown(key);
            return true;
        }
    }
    if (watched == lsthistory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = lsthistory->currentRow();
        const bool atEnd = row == lsthistory->count() - 1 && key == Qt::Key_PageDown;
        const bool atStart = row <= 0 && key == Qt::Key_PageUp;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || atEnd || atStart) {
            lsthistoryKeyDown(key);
            return true;
        }
    }
    if (watched == lstandamento && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The current row may be -1; OpenLiveGame receives it as it is.
            m_session.OpenLiveGame(lstandamento->currentRow());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Ignoring the event keeps the window open when the player declines to cut an on-line game.
void TForm1::closeEvent(QCloseEvent *event) {
    if (!MayEndSession()) {
        event->ignore();
        return;
    }
    // Connected by the session, not by the buttons: these change only once the first ping has
    // come back, and a close while it waits must log off too.
    if (m_session.Connected())
        m_session.Disconnect();
    event->accept();
}
