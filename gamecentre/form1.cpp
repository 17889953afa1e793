#include "form1.h"

#include "abouttext.h"
#include "clockchoices.h"
#include "currentitemnews.h"
#include "enterpressesbuttons.h"
#include "helpdialog.h"
#include "menubarkey.h"
#include "timecontrolwords.h"
#include "userlist.h"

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
      m_session(std::move(m_services.pingTimer), *m_services.launcher, *m_services.browser,
                m_services.siteUrl, m_services.poster) {
    resize(544, 375);
    // The centre's buttons and its dialogs' buttons answer Enter as well as Space.
    EnterPressesButtons::Install();
    BuildPage();
    BuildMenu();
    OpenMenuBarWithF10(*this);
    statusBar()->setObjectName(QStringLiteral("st"));
    setWindowTitle(DefaultCaption());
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
    connect(&m_session, &CentreSession::InvitationSent, this,
            [this] { m_services.speaker->Say(QStringLiteral("convite2.wav"), false); });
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

    lblhistory = new QLabel(QStringLiteral("Minhas partidas"), paguser);
    lsthistory = new QListWidget(paguser);
    lsthistory->setAccessibleName(QStringLiteral("Minhas partidas"));
    lsthistory->installEventFilter(this);
    lblhistory->setBuddy(lsthistory);
    // Shown once the player asks for the games.
    lblhistory->hide();
    lsthistory->hide();

    cmdconnect = new QPushButton(QStringLiteral("CONECTAR"), paguser);
    cmdsair = new QPushButton(QStringLiteral("DESCONECTAR"), paguser);
    cmdsair->hide();
    cmdmicro = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO"), paguser);
    cmdmicropretas = new QPushButton(QStringLiteral("JOGAR CONTRA O MICRO - PRETAS"), paguser);
    cmdexercicios = new QPushButton(QString::fromUtf8("EXERCÍCIOS"), paguser);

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

    setTabOrder(lstuser, txtpri);
    setTabOrder(txtpri, cmdconnect);
    setTabOrder(cmdconnect, cmdsair);
    setTabOrder(cmdsair, cmdmicro);
    setTabOrder(cmdmicro, cmdmicropretas);
    setTabOrder(cmdmicropretas, cmdexercicios);
    setTabOrder(cmdexercicios, lsthistory);

    connect(cmdconnect, &QPushButton::clicked, this, &TForm1::mnuconnectClick);
    connect(cmdsair, &QPushButton::clicked, this, &TForm1::mnudisconnectClick);
    connect(cmdmicro, &QPushButton::clicked, this, &TForm1::cmdmicroClick);
    connect(cmdmicropretas, &QPushButton::clicked, this, &TForm1::cmdmicropretasClick);
    connect(cmdexercicios, &QPushButton::clicked, this, &TForm1::cmdexerciciosClick);
}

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
    mnusair = arquivo->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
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
    Tell(QStringLiteral("Sobre"), AboutText(QStringLiteral("zebrun, o centro de jogos")));
}

QString TForm1::DefaultCaption() const {
    return QStringLiteral("ZEBRUN - V") + QLatin1String(CentreSession::Version);
}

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
}

void TForm1::ShowConnected() {
    mnudisconnect->setEnabled(true);
    mnupartidas->setEnabled(true);
    mnuconnect->setEnabled(false);
    cmdconnect->hide();
    cmdsair->show();
    lstuser->setEnabled(true);
    lstuser->setFocus();
    if (lstuser->currentRow() < 0 && lstuser->count() > 0)
        lstuser->setCurrentRow(0);
}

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

void TForm1::mnudisconnectClick() {
    if (MayEndSession())
        m_session.Disconnect();
}

bool TForm1::MayEndSession() {
    if (!m_session.EndingCutsAGame())
        return true;
    return m_services.dialogs->Confirm(
        this, QStringLiteral("Desconectar"),
        QStringLiteral("Uma partida on-line ainda está aberta. Se você desconectar, ela perde a "
                       "ligação com o servidor. Desconectar mesmo assim?"),
        StartsOn::No);
}

void TForm1::ShowDisconnected() {
    setWindowTitle(DefaultCaption());
    lstuser->clear();
    lstuser->setEnabled(false);
    m_afterClips.Clear();
    NameUserList();
    mnudisconnect->setEnabled(false);
    mnupartidas->setEnabled(false);
    lsthistory->clear();
    lblhistory->hide();
    lsthistory->hide();
    mnuconnect->setEnabled(true);
    cmdconnect->show();
    cmdsair->hide();
    cmdconnect->setFocus();
}

void TForm1::Tell(const QString &caption, const QString &text) {
    // A screen reader reads the box itself; said as well, the two would talk over each other.
    if (!m_services.screenReaderRunning)
        m_services.speaker->SayText(text);
    m_services.dialogs->Inform(this, caption, text);
}

void TForm1::mnupartidasClick() {
    m_session.ReadHistory(1);
}

void TForm1::ShowHistory(const QString &heading, const QStringList &items) {
    lsthistory->clear();
    lsthistory->addItems(items);
    lblhistory->setText(heading);
    lsthistory->setAccessibleName(heading);
    lblhistory->show();
    lsthistory->show();
    if (!items.isEmpty())
        lsthistory->setCurrentRow(0);
    lsthistory->setFocus();
    m_services.speaker->SayText(heading);
}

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

void TForm1::cmdmicroClick() {
    m_session.StartComputerGame(false);
}

void TForm1::cmdexerciciosClick() {
    m_session.StartPuzzles();
}

void TForm1::cmdmicropretasClick() {
    m_session.StartComputerGame(true);
}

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

void TForm1::ShowList(const QVector<UserListStep> &steps, const QString &comings) {
    const int selected = lstuser->currentRow();
    for (const UserListStep &step : steps)
        ApplyListStep(step);
    if (!comings.isEmpty())
        m_afterClips.SayText(comings);
    NameUserList();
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
    if (row < 0 || row >= m_session.Users().size())
        return;
    // A copy: a ping inside one of the requests below may change the list.
    const TUser e = m_session.Users()[row];
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        switch (m_session.WhatEnterDoes(e)) {
        case CentreSession::EnterDoes::Invite:
            if (const std::optional<TimeControl> control = ChooseTimeControl(e.Name)) {
                // Only a game with a clock can be rated.
                const std::optional<bool> rated =
                    control->Limited() ? ChooseRated(e.Name) : std::optional(false);
                if (rated)
                    m_session.Invite(e, *control, *rated);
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
        m_services.dialogs->Confirm(
            this, QStringLiteral("Cancelar convite"),
            QStringLiteral("Tem certeza de que deseja cancelar o jogo com ") + e.Name +
                QLatin1Char('?'),
            StartsOn::No))
        m_session.Cancel(e);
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

std::optional<bool> TForm1::ChooseRated(const QString &otherName) {
    const QString setting = QStringLiteral("rating");
    const bool remembered =
        m_services.settings && m_services.settings->Value(setting) == QLatin1String("1");
    const int chosen =
        m_services.dialogs->Choose(this, QStringLiteral("Partida com ") + otherName,
                                   {QStringLiteral("Amistosa"), QStringLiteral("Valendo rating")},
                                   remembered ? 1 : 0, [this](const QString &item) {
                                       if (!m_services.screenReaderRunning)
                                           m_services.speaker->SayText(item);
                                   });
    if (chosen < 0 || chosen > 1)
        return std::nullopt;
    if (m_services.settings)
        m_services.settings->SetValue(setting,
                                      chosen == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    return chosen == 1;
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
        Tell(QStringLiteral("Relógio personalizado"),
             QStringLiteral("Tempo inválido: digite de 1 a 240 minutos e, se quiser, de 0 "
                            "a 60 segundos por jogada, por exemplo 10 5. O convite não foi "
                            "enviado."));
    return control;
}

void TForm1::AnnounceCurrentUser() {
    AnnounceCurrentItem(lstuser);
}

void TForm1::NameUserList() {
    const QString name = QStringLiteral("Lista dos usuários");
    const bool nobody = m_session.ListFilled() && lstuser->count() == 0;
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
    return QMainWindow::eventFilter(watched, event);
}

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
