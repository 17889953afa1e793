#include "form1.h"

#include "abouttext.h"
#include "clockchoices.h"
#include "currentitemnews.h"
#include "enterpressesbuttons.h"
#include "gameparameters.h"
#include "helpdialog.h"
#include "menubarkey.h"
#include "pagefetch.h"
#include "pages.h"
#include "presenceline.h"
#include "requestbodies.h"
#include "timecontrolwords.h"
#include "userlist.h"
#include "webinifile.h"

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

TForm1::TForm1(CentreServices services, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)),
      m_dlglogin(*m_services.dialogs, *m_services.browser, m_services.siteUrl),
      m_ktlog(std::move(m_services.pingTimer), m_services.poster) {
    resize(544, 375);
    // The centre's buttons and its dialogs' buttons answer Enter as well as Space.
    EnterPressesButtons::Install();
    BuildPage();
    BuildMenu();
    OpenMenuBarWithF10(*this);
    statusBar()->setObjectName(QStringLiteral("st"));
    setWindowTitle(DefaultCaption());
    m_ktlog.OnPing = [this] { ktlogPing(); };
    m_ktlog.OnSessionEnded = [this] { SessionEnded(); };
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
    lstuser = new QListWidget(paguser);
    lstuser->setFixedSize(200, 120);
    lstuser->setEnabled(false);
    NameUserList();
    lstuser->installEventFilter(this);
    lbluser->setBuddy(lstuser);
    txtpri = new QTextEdit(paguser);
    txtpri->setFixedSize(300, 125);
    txtpri->setReadOnly(true);
    txtpri->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtpri->setAccessibleName(QStringLiteral("Notícias"));
    txtpri->setEnabled(false);

    cmdconnect = new QPushButton(QStringLiteral("CONECTAR"), paguser);
    cmdsair = new QPushButton(QStringLiteral("DESCONECTAR"), paguser);
    cmdsair->hide();
    cmdmicro = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO"), paguser);
    cmdmicropretas = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO - PRETAS"), paguser);

    auto *grid = new QGridLayout(paguser);
    grid->addWidget(lbluser, 0, 0);
    grid->addWidget(lstuser, 1, 0);
    grid->addWidget(txtpri, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdconnect);
    buttons->addWidget(cmdsair);
    buttons->addWidget(cmdmicro);
    buttons->addWidget(cmdmicropretas);
    grid->addLayout(buttons, 2, 0, 1, 2);

    setTabOrder(lstuser, txtpri);
    setTabOrder(txtpri, cmdconnect);
    setTabOrder(cmdconnect, cmdsair);
    setTabOrder(cmdsair, cmdmicro);
    setTabOrder(cmdmicro, cmdmicropretas);

    connect(cmdconnect, &QPushButton::clicked, this, &TForm1::mnuconnectClick);
    connect(cmdsair, &QPushButton::clicked, this, &TForm1::mnudisconnectClick);
    connect(cmdmicro, &QPushButton::clicked, this, &TForm1::cmdmicroClick);
    connect(cmdmicropretas, &QPushButton::clicked, this, &TForm1::cmdmicropretasClick);
}

void TForm1::BuildMenu() {
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    mnuconnect = arquivo->addAction(QStringLiteral("Entrar"), this, &TForm1::mnuconnectClick);
    mnudisconnect =
        arquivo->addAction(QStringLiteral("Desconectar"), this, &TForm1::mnudisconnectClick);
    mnudisconnect->setEnabled(false);
    mnusair = arquivo->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
    QMenu *exibir = menuBar()->addMenu(QStringLiteral("Jogar contra o Micro"));
    mnumicro = exibir->addAction(QStringLiteral("Você começa com as brancas"), this,
                                 &TForm1::cmdmicroClick);
    mnumicropretas = exibir->addAction(QStringLiteral("Você joga com as pretas"), this,
                                       &TForm1::cmdmicropretasClick);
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
    Tell(QStringLiteral("Sobre"), AboutText(QStringLiteral("zebrun, o centro de jogos")));
}

QString TForm1::DefaultCaption() const {
    return QStringLiteral("ZEBRUN - V") + QLatin1String(Version);
}

void TForm1::mnuconnectClick() {
    // The first ping and the news wait with the event loop running; a second click meanwhile
    // must not open a second login.
    if (m_connecting || UserCode >= 0)
        return;
    m_connecting = true;
    UserCode = m_dlglogin.Execute(this);
    UserName = m_dlglogin.UserName;
    if (UserCode < 0) {
        UserCode = -1;
        UserName.clear();
        m_connecting = false;
        return;
    }
    m_ktlog.URL = m_services.siteUrl + QLatin1String(ServerPage::Presence);
    m_ktlog.GamesURL = m_services.siteUrl + QLatin1String(ServerPage::Games);
    m_ktlog.SetUserCode(UserCode);
    m_ktlog.Start();
    // The first ping may already have found the session gone, and said so.
    if (m_ktlog.UserCode() < 0) {
        m_connecting = false;
        return;
    }

    mnudisconnect->setEnabled(true);
    mnuconnect->setEnabled(false);
    cmdconnect->hide();
    cmdsair->show();
    lstuser->setEnabled(true);
    lstuser->setFocus();
    if (lstuser->currentRow() < 0 && lstuser->count() > 0)
        lstuser->setCurrentRow(0);
    CheckNews();
    // Heard once, without the player having to look for it.
    if (txtpri->isEnabled() && !txtpri->toPlainText().trimmed().isEmpty())
        m_afterClips.SayText(QStringLiteral("Notícias: ") + txtpri->toPlainText());
    // The news waited with the event loop running: the player may have disconnected, or the
    // session ended, meanwhile.
    if (m_ktlog.UserCode() >= 0)
        setWindowTitle(DefaultCaption() + QStringLiteral(" (") + UserName + QLatin1Char(')'));
    m_connecting = false;
}

void TForm1::mnudisconnectClick() {
    if (MayEndSession())
        Disconnect();
}

bool TForm1::MayEndSession() {
    if (m_ktlog.UserCode() < 0 || !m_services.launcher->OnlineGameRunning())
        return true;
    return m_services.dialogs->Ask(
        this, QStringLiteral("Desconectar"),
        QStringLiteral("Uma partida on-line ainda está aberta. Se você desconectar, ela perde a "
                       "ligação com o servidor. Desconectar mesmo assim?"));
}

void TForm1::Disconnect() {
    // The question before it waits with the event loop running: a ping may have found the
    // session ended meanwhile, and then there is nothing left to log off.
    if (m_ktlog.UserCode() >= 0)
        m_ktlog.Logoff();
    ShowDisconnected();
}

void TForm1::ShowDisconnected() {
    setWindowTitle(DefaultCaption());
    lstuser->clear();
    lstuser->setEnabled(false);
    m_shownUsers.clear();
    m_listFilled = false;
    m_afterClips.Clear();
    NameUserList();
    mnudisconnect->setEnabled(false);
    mnuconnect->setEnabled(true);
    cmdconnect->show();
    cmdsair->hide();
    cmdconnect->setFocus();
    UserCode = -1;
    UserName.clear();
    // Like the code and the name, the token lives only as long as the connection; the game
    // windows already started keep their own copy.
    SetPageSession(QString());
}

void TForm1::SessionEnded() {
    ShowDisconnected();
    SayFailure(QStringLiteral("Desconectado"),
               QStringLiteral("Você foi desconectado do servidor: sua conta entrou em outro "
                              "computador, ou a conexão ficou muito tempo interrompida. Para "
                              "continuar, conecte de novo."));
}

void TForm1::SayFailure(const QString &caption, const QString &text) {
    Tell(caption, text);
}

void TForm1::Tell(const QString &caption, const QString &text) {
    // A screen reader reads the box itself; said as well, the two would talk over each other.
    if (!m_services.screenReaderRunning)
        m_services.speaker->SayText(text);
    m_services.dialogs->Inform(this, caption, text);
}

void TForm1::cmdmicroClick() {
    StartGame(ComputerGameParameters(false), false);
}

void TForm1::cmdmicropretasClick() {
    StartGame(ComputerGameParameters(true), false);
}

void TForm1::CheckNews() {
    const TWebIniFile ini(m_services.siteUrl + QLatin1String(ServerPage::News));
    if (!ini.Loaded)
        return;
    const QString news = ini.ReadLines(QStringLiteral("XADREZ"), QStringLiteral("MSG"), QString());
    QString shown = news;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    txtpri->setPlainText(shown);
    txtpri->selectAll();
    txtpri->setAlignment(Qt::AlignCenter);
    txtpri->moveCursor(QTextCursor::Start);
    if (ini.ReadString(QStringLiteral("XADREZ"), QStringLiteral("VER"), QString()) !=
        QLatin1String(Version))
        OpenDownloadPage();
    if (!news.isEmpty())
        txtpri->setEnabled(true);
}

void TForm1::OpenDownloadPage() {
    m_services.browser->Open(m_services.siteUrl + QLatin1String(ServerPage::Download) +
                             QLatin1Char('?') + QLatin1String(ServerPage::DownloadQuery));
}

void TForm1::StartGame(const QStringList &parameters, bool online) {
    if (!m_services.launcher->Launch(parameters, online))
        m_services.dialogs->Inform(this, QStringLiteral("Erro"),
                                   QStringLiteral("Não foi possível abrir a janela de jogo "
                                                  "(ktchess). Verifique a instalação do jogo."));
}

void TForm1::ApplyListStep(const UserListStep &step, bool startsNow) {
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
        if (startsNow) {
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

void TForm1::ktlogPing() {
    const int selected = lstuser->currentRow();
    QStringList items;
    for (int i = 0; i < lstuser->count(); ++i)
        items.append(lstuser->item(i)->text());
    const QVector<TUser> &users = m_ktlog.Table().Users;
    const QVector<TUser> starting = AcceptedGamesToStart(users, m_startedGames);
    QSet<int> startingCodes;
    for (const TUser &accepted : starting)
        startingCodes.insert(accepted.Code);
    for (const UserListStep &step : UserListSteps(items, users))
        ApplyListStep(step, step.kind == UserListStep::SetText && step.index < users.size() &&
                                startingCodes.contains(users[step.index].Code));
    // The list's first filling after a login is no arrival: the list itself is read. The
    // clips say only that someone came or went; the words say who.
    if (m_listFilled) {
        const QString news = (DeparturesText(m_shownUsers, users) + QLatin1Char(' ') +
                              ArrivalsText(m_shownUsers, users))
                                 .trimmed();
        if (!news.isEmpty())
            m_afterClips.SayText(news);
    }
    m_shownUsers = users;
    m_listFilled = true;
    NameUserList();
    for (const TUser &accepted : starting) {
        m_startedGames.insert(accepted.Game);
        const TKTLogin::Outcome outcome =
            m_ktlog.SendStart(accepted.Game, StartStep::WindowStarted);
        if (outcome == TKTLogin::Outcome::SessionEnded)
            return;
        // Not recorded: a later ping tries again.
        if (outcome == TKTLogin::Outcome::Failed) {
            m_startedGames.remove(accepted.Game);
            continue;
        }
        StartGame(OnlineGameParameters(0, accepted.Game, UserCode, accepted.Code, accepted.Name,
                                       UserName, accepted.Control),
                  true);
        // The game keeps the control of the acceptance: a different one is never silent.
        const QString clockNews = AcceptedControlText(
            accepted.Name, m_invitedControls.take(accepted.Code), accepted.Control);
        if (!clockNews.isEmpty())
            SayFailure(QStringLiteral("Relógio"), clockNews);
    }
    if (selected < lstuser->count())
        lstuser->setCurrentRow(selected);
    // A list that was empty has no current item: the first to arrive becomes it, or Enter
    // on the list would act on nobody.
    if (lstuser->currentRow() < 0 && lstuser->count() > 0)
        MakeFirstUserCurrentQuietly();
}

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

void TForm1::lstuserKeyDown(int key) {
    const int row = lstuser->currentRow();
    if (row < 0 || row >= m_ktlog.Table().UserCount())
        return;
    // A copy: a ping inside one of the requests below may change the table.
    const TUser e = m_ktlog.Table().Users[row];
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (e.Game == 0) {
            const std::optional<TimeControl> control = ChooseTimeControl(e.Name);
            if (!control)
                return;
            const TKTLogin::Outcome outcome = m_ktlog.SendInvite(e.Code, *control);
            if (outcome == TKTLogin::Outcome::Done) {
                m_invitedControls[e.Code] = *control;
                m_services.speaker->Say(QStringLiteral("convite2.wav"), false);
                // The item shows what the invitation waits for now, not at the next ping.
                m_ktlog.PingSoon();
            } else if (outcome == TKTLogin::Outcome::Failed) {
                // Refused while a game or an invitation between the two is still open.
                SayFailure(QStringLiteral("Convite"),
                           QStringLiteral("O convite para %1 não foi enviado: o servidor não "
                                          "respondeu, ou vocês dois ainda têm um convite ou uma "
                                          "partida em aberto.")
                               .arg(e.Name));
            }
        } else if (e.State == PresenceLine::State::Invited && !m_startedGames.contains(e.Game)) {
            AcceptInvitation(e);
        } else if (e.State == PresenceLine::State::Accepted) {
            if (m_ktlog.SendStart(e.Game, StartStep::Confirmed) == TKTLogin::Outcome::Done)
                m_services.dialogs->Inform(this, QStringLiteral("começa"),
                                           QStringLiteral("começa"));
        }
        return;
    }
    if (key == Qt::Key_Delete && e.Game != 0 &&
        m_services.dialogs->Ask(this, QStringLiteral("Cancelar convite"),
                                QStringLiteral("Tem certeza de que deseja cancelar o jogo com ") +
                                    e.Name + QLatin1Char('?')))
        m_ktlog.SendCancel(e.Game);
}

std::optional<TimeControl> TForm1::ChooseTimeControl(const QString &otherName) {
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
        this, QStringLiteral("Relógio da partida com ") + otherName, items,
        static_cast<int>(choices.indexOf(remembered)), [this](const QString &item) {
            // A screen reader reads the list itself; said as well, the two would talk at once.
            if (!m_services.screenReaderRunning)
                m_services.speaker->SayText(item);
        });
    if (chosen < 0 || chosen > choices.size())
        return std::nullopt;
    const std::optional<TimeControl> control =
        chosen < choices.size() ? std::optional(choices[chosen]) : TypeTimeControl();
    if (control && m_services.settings)
        ClockChoices::Store(*m_services.settings, *control);
    return control;
}

std::optional<TimeControl> TForm1::TypeTimeControl() {
    const std::optional<QString> typed = m_services.dialogs->AskText(
        this, QStringLiteral("Relógio personalizado"),
        QStringLiteral("Minutos para cada jogador e, se quiser, segundos por jogada, por "
                       "exemplo 10 5"));
    if (!typed)
        return std::nullopt;
    const std::optional<TimeControl> control = ReadTypedTimeControl(*typed);
    if (!control)
        SayFailure(QStringLiteral("Relógio personalizado"),
                   QStringLiteral("Tempo inválido: digite de 1 a 240 minutos e, se quiser, de 0 "
                                  "a 60 segundos por jogada, por exemplo 10 5. O convite não foi "
                                  "enviado."));
    return control;
}

void TForm1::AcceptInvitation(const TUser &inviting) {
    // Marked while the acceptance waits, so that a second Enter meanwhile sends nothing.
    m_startedGames.insert(inviting.Game);
    // The acceptance repeats the control the player heard: the game keeps it only then.
    const TKTLogin::Outcome outcome =
        m_ktlog.SendStart(inviting.Game, StartStep::Accepted, inviting.Control);
    if (outcome == TKTLogin::Outcome::Done) {
        StartGame(OnlineGameParameters(1, inviting.Game, UserCode, inviting.Code, inviting.Name,
                                       UserName, inviting.Control),
                  true);
        return;
    }
    m_startedGames.remove(inviting.Game);
    if (outcome == TKTLogin::Outcome::Failed)
        SayFailure(QStringLiteral("Convite"),
                   QStringLiteral("Não foi possível aceitar o convite de %1: o servidor não "
                                  "respondeu ou o convite não vale mais. Pressione Enter para "
                                  "tentar de novo.")
                       .arg(inviting.Name));
}

void TForm1::AnnounceCurrentUser() {
    AnnounceCurrentItem(lstuser);
}

void TForm1::NameUserList() {
    const QString name = QStringLiteral("Lista dos usuários");
    const bool nobody = m_listFilled && lstuser->count() == 0;
    lstuser->setAccessibleName(nobody ? name + QStringLiteral(": ") + kNobodyOnLine : name);
}

void TForm1::FocusWhereNeeded() {
    if (QApplication::activeWindow() != this || QApplication::focusWidget())
        return;
    if (lstuser->isEnabled())
        lstuser->setFocus();
    else
        cmdconnect->setFocus();
}

void TForm1::changeEvent(QEvent *event) {
    // Back from a game window or a dialog, the window may have no focused control; the
    // screen reader then reads the window's panes instead of a control.
    // Qt gives the focus back itself just after this event: only what it leaves is handled.
    if (event->type() == QEvent::ActivationChange)
        QTimer::singleShot(0, this, &TForm1::FocusWhereNeeded);
    QMainWindow::changeEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // The list's own focus names only the list; the item under the selection follows, so that
    // a screen reader reads who it is (the window may get its focus back only after the login
    // dialog has gone).
    if (watched == lstuser && event->type() == QEvent::FocusIn) {
        m_listFocused.start();
        QTimer::singleShot(0, this, &TForm1::AnnounceCurrentUser);
    }
    if (watched == lstuser && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
            lstuserKeyDown(key);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event) {
    if (!MayEndSession()) {
        event->ignore();
        return;
    }
    // Connected by the presence cycle's account, not by the buttons: these change only once
    // the first ping has come back, and a close while it waits must log off too.
    if (m_ktlog.UserCode() >= 0)
        Disconnect();
    event->accept();
}
