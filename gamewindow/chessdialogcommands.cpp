// The game window's menus, its own keys, the two spoken entries and the move replay.
#include "chessdialog.h"

#include "abouttext.h"
#include "chessboardview.h"
#include "editlabel.h"
#include "menuaccessible.h"
#include "promotionlist.h"
#include "speechsettings.h"
#include "spokenwords.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>

// Builds the game window's menu bar and handles the keys the window answers itself. AddItem adds
// every item with a window-wide shortcut and an optional handler. The check marks of the Fala and
// Ferramentas items are read back from the speech and polling state whenever those menus open.
// FormKeyDown passes a key through a fixed order of claimants: the promotion list, the clock keys,
// the typed-move entry, the go-to entry, the disabled Editar shortcuts, the review, the hidden
// draw acceptance, and finally the board. Each setting toggle is also stored through StoreSetting,
// so it survives a restart.
QAction *Tfrmchessdialog::AddItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                                  void (Tfrmchessdialog::*handler)()) {
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // WindowShortcut makes the key fire while any widget of this window has the focus, not only
    // while the menu is open.
    action->setShortcutContext(Qt::WindowShortcut);
    // A null handler leaves the item unconnected; the Editar items are added this way.
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    return action;
}

void Tfrmchessdialog::CreateMenus() {
    // Before any menu exists: the toolkit keeps the first accessible object it makes for a
    // menu, and a screen reader must get ours (captions read without their dots).
    static const bool menuFactoryInstalled = [] {
        // Because the initializer of a function-local static runs only once per process, the
        // factory is installed once, however many windows call CreateMenus.
        QAccessible::installFactory(&MenuAccessible::Factory);
        return true;
    }();
    // The variable exists only to run the one-time initializer; this silences the unused-variable
    // warning.
    Q_UNUSED(menuFactoryInstalled);
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    AddItem(arquivo, QStringLiteral("Abrir..."), QKeySequence(Qt::CTRL | Qt::Key_O),
            &Tfrmchessdialog::mnuopenClick);
    AddItem(arquivo, QStringLiteral("Salvar..."), {}, &Tfrmchessdialog::mnusaveClick);
    AddItem(arquivo, QStringLiteral("Salvar como..."), {}, &Tfrmchessdialog::mnusaveasClick);
    AddItem(arquivo, QStringLiteral("Salvar tabuleiro..."), {}, &Tfrmchessdialog::mnusavetabClick);
    AddItem(arquivo, QStringLiteral("Exportar PGN..."), {}, &Tfrmchessdialog::mnuexportpgnClick);
    AddItem(arquivo, QStringLiteral("Importar PGN..."), {}, &Tfrmchessdialog::mnuimportpgnClick);
    AddItem(arquivo, QStringLiteral("Copiar posição (FEN)"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &Tfrmchessdialog::mnucopyfenClick);
    AddItem(arquivo, QStringLiteral("Colar posição (FEN)"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &Tfrmchessdialog::mnupastefenClick);
    // Kept so that ShowDrawItems can hide it while an offer is pending or the game is over.
    mnuguestempate = AddItem(arquivo, QStringLiteral("Sugerir empate..."), {},
                             &Tfrmchessdialog::mnuguestempateClick);
    // Shown only when the opponent on line offers a draw.
    mnuempate =
        AddItem(arquivo, QStringLiteral("Aceitar convite de empate"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &Tfrmchessdialog::mnuempateClick);
    mnuempate->setVisible(false);
    CreateDrawClaimItem(arquivo);
    CreateOfferItems(arquivo);
    AddItem(arquivo, QStringLiteral("Interromper a partida..."), {},
            &Tfrmchessdialog::mnuwaitClick);
    AddItem(arquivo, QStringLiteral("Abandonar a partida..."), {},
            &Tfrmchessdialog::mnudesistirClick);

    // Board set-up is not offered in any mode: the menu stays disabled, and its shortcut
    // keys are swallowed (see IsDisabledShortcut).
    m_editMenu = menuBar()->addMenu(QStringLiteral("&Editar"));
    AddItem(m_editMenu, QStringLiteral("Jogar com as brancas"), {}, nullptr);
    // Kept so that mnuvisualizarClick can check it for the length of a replay.
    mnumodoedit = AddItem(m_editMenu, QStringLiteral("Modo edit"), {}, nullptr);
    mnumodoedit->setCheckable(true);
    AddItem(m_editMenu, QStringLiteral("Adicionar peça"), QKeySequence(Qt::Key_Insert), nullptr);
    AddItem(m_editMenu, QStringLiteral("Remover peça"), QKeySequence(Qt::Key_Delete), nullptr);
    AddItem(m_editMenu, QStringLiteral("Remover todas as peças"), {}, nullptr);
    AddItem(m_editMenu, QStringLiteral("Resposta automática com as brancas"),
            QKeySequence(Qt::Key_F9), nullptr);
    AddItem(m_editMenu, QStringLiteral("Resposta automática com as pretas"),
            QKeySequence(Qt::SHIFT | Qt::Key_F9), nullptr);
    AddItem(m_editMenu, QStringLiteral("Enviar mensagem..."), {}, nullptr);
    // The actions are disabled as well as the menu, so their shortcuts cannot trigger them;
    // FormKeyDown also drops those keys before the board sees them.
    m_editMenu->setEnabled(false);
    for (QAction *action : m_editMenu->actions())
        action->setEnabled(false);

    m_falaMenu = menuBar()->addMenu(QStringLiteral("&Fala"));
    // The check marks are refreshed from the current state each time the menu opens, so changes
    // made without the menu are shown.
    connect(m_falaMenu, &QMenu::aboutToShow, this, &Tfrmchessdialog::Fala1Click);
    AddItem(m_falaMenu, QStringLiteral("Repetir a jogada"), {}, &Tfrmchessdialog::mnurepetirClick);
    AddItem(m_falaMenu, QStringLiteral("Informar a posição"), QKeySequence(Qt::CTRL | Qt::Key_P),
            &Tfrmchessdialog::mnuposicaoClick);
    mnumute = AddItem(m_falaMenu, QStringLiteral("Mudo"), QKeySequence(Qt::Key_F5),
                      &Tfrmchessdialog::mnumuteClick);
    mnumute->setCheckable(true);
    mnuleitor =
        AddItem(m_falaMenu, QStringLiteral("Leitor de tela"), {}, &Tfrmchessdialog::mnuleitorClick);
    mnuleitor->setCheckable(true);
    mnucasa = AddItem(m_falaMenu, QStringLiteral("Informar a posição das casas"), {},
                      &Tfrmchessdialog::mnucasaClick);
    mnucasa->setCheckable(true);
    QMenu *modo = m_falaMenu->addMenu(QStringLiteral("Modo de falar as jogadas"));
    // The index of a caption is cast to TModeSpeak in SetSpeakingMode and compared with
    // ModoSpeak() in Fala1Click, so the captions must stay in the enum's order.
    const QString modeCaptions[3] = {QStringLiteral("Algébrica"),
                                     QStringLiteral("Algébrica simplificada"),
                                     QStringLiteral("Tradicional")};
    for (int mode = 0; mode < 3; ++mode) {
        mnumodo[mode] = modo->addAction(modeCaptions[mode]);
        mnumodo[mode]->setCheckable(true);
        // mode is captured by value, so each action keeps its own index.
        connect(mnumodo[mode], &QAction::triggered, this, [this, mode] { SetSpeakingMode(mode); });
    }
    CreateSpeechRateMenu(m_falaMenu);
    CreateClockWarningsMenu(m_falaMenu);

    m_ferramentasMenu = menuBar()->addMenu(QStringLiteral("Ferramentas"));
    // Brings the forced-reading check mark into line with the poll timer before the menu is shown.
    connect(m_ferramentasMenu, &QMenu::aboutToShow, this, &Tfrmchessdialog::Ferramentas1Click);
    AddItem(m_ferramentasMenu, QStringLiteral("Reenviar jogada"), {},
            &Tfrmchessdialog::mnureenviarClick);
    mnuautosave = AddItem(m_ferramentasMenu, QStringLiteral("Salvar automaticamente o jogo."), {},
                          &Tfrmchessdialog::mnuautosaveClick);
    mnuautosave->setCheckable(true);
    AddItem(m_ferramentasMenu, QStringLiteral("Ir para..."), QKeySequence(Qt::Key_F3),
            &Tfrmchessdialog::mnuirparaClick);
    AddItem(m_ferramentasMenu, QStringLiteral("Jogo em modo texto"), QKeySequence(Qt::Key_F2),
            &Tfrmchessdialog::mnutextoClick);
    AddItem(m_ferramentasMenu, QStringLiteral("Visualizar as jogadas"), {},
            &Tfrmchessdialog::mnuvisualizarClick);
    mnuforcar = AddItem(m_ferramentasMenu, QStringLiteral("Forçar leitura no site"), {},
                        &Tfrmchessdialog::mnuforcarClick);
    mnuforcar->setCheckable(true);
    CreateComputerMenu(m_ferramentasMenu);
    CreateClockMenu(m_ferramentasMenu);
    CreateCoachItems(m_ferramentasMenu);
    CreateReviewItem(m_ferramentasMenu);

    CreatePuzzleMenu();

    QMenu *ajuda = menuBar()->addMenu(QStringLiteral("&Ajuda"));
    AddItem(ajuda, QStringLiteral("Manual..."), QKeySequence(Qt::Key_F1),
            &Tfrmchessdialog::mnumanualClick);
    AddItem(ajuda, QStringLiteral("Sobre"), {}, &Tfrmchessdialog::mnusobreClick);
    // Sets the check marks once at creation, so they match the stored state even before the Fala
    // menu is first opened.
    Fala1Click();
}

// Searches every QAction child for an exact text match, including any dots or ampersand, and
// returns the first match or nullptr.
QAction *Tfrmchessdialog::MenuItem(const QString &caption) const {
    for (QAction *action : findChildren<QAction *>())
        if (action->text() == caption)
            return action;
    return nullptr;
}

bool Tfrmchessdialog::IsDisabledShortcut(int key, Qt::KeyboardModifiers modifiers) const {
    // The keypad flag is dropped, so a keypad Delete or Insert matches the same Editar shortcut as
    // the main key.
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key)));
    for (const QAction *action : m_editMenu->actions())
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    return false;
}

void Tfrmchessdialog::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // While the promotion list is shown, it takes the keys and the window ignores them.
    if (lstpro->isVisible())
        return;
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Checked before the entries, so F12 speaks the clock and Ctrl+F12 speaks the ByteCount number
    // even while a move is being typed.
    if (key == Qt::Key_F12 && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        if (mods == Qt::NoModifier)
            SayClock();
        else
            xad.Speech().SayText(QString::number(online.ByteCount()));
        return;
    }
    if (txtcom->Active()) {
        // Every key except F2 goes to the typed-move entry; either way the board receives none of
        // them.
        if (key != Qt::Key_F2)
            txtcom->HandleKeyDown(key);
        return;
    }
    if (txtgo->Active()) {
        txtgo->HandleKeyDown(key);
        return;
    }
    // Drops the Editar shortcuts before the review and the board can act on them.
    if (IsDisabledShortcut(key, modifiers))
        return;
    // An open review has the first claim on the remaining keys; a key it handles goes no further.
    if (ReviewKeyDown(key, mods))
        return;
    // The hidden acceptance item takes no shortcut: the key is answered all the same.
    if (key == Qt::Key_E && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        mnuempateClick();
        return;
    }
    // There is no return after F11 or F8, so these keys also reach the board's handling at the
    // end.
    if (key == Qt::Key_F11)
        xad.SpeakOpeningName();
    if (key == Qt::Key_F8)
        SpokenBoard().SpeakPieces(mods != Qt::ShiftModifier);
    // When MayRun allows it, Ctrl+L continues on to the board's key handling below.
    if (key == Qt::Key_L && mods == Qt::ControlModifier) {
        // The loaded position's moves would be the player's own to the relay.
        if (!MayRun(WindowCommand::LoadPosition))
            return;
        // The position starts a new game on the game's board, not on a review's.
        if (m_review)
            LeaveReview();
    }
    SpokenBoard().KeyDown(key, modifiers);
}

// Typed characters go to whichever entry is active, the go-to entry first; with neither active,
// they are ignored.
void Tfrmchessdialog::FormKeyPress(QChar c) {
    if (lstpro->isVisible())
        return;
    if (txtgo->Active())
        txtgo->HandleKeyPress(c);
    else if (txtcom->Active())
        txtcom->HandleKeyPress(c);
}

void Tfrmchessdialog::Fala1Click() {
    mnumute->setChecked(TChess::SpeechMuted());
    mnuleitor->setChecked(xad.ScreenReaderSaysCursor());
    mnucasa->setChecked(xad.SpeakSqquare());
    // The mode actions are not in an action group, so this loop is what unchecks the modes that
    // are not current.
    for (int mode = 0; mode < 3; ++mode)
        mnumodo[mode]->setChecked(xad.ModoSpeak() == mode);
}

void Tfrmchessdialog::Ferramentas1Click() {
    mnuforcar->setChecked(online.GamePollTimer().isActive());
}

void Tfrmchessdialog::mnurepetirClick() {
    xad.RepeatLastMove();
}

void Tfrmchessdialog::mnuposicaoClick() {
    SpokenBoard().SpeakCursorSquare();
}

void Tfrmchessdialog::mnumuteClick() {
    // Mute is a global TChess setting, stored as 1 or 0 under "mute".
    TChess::SetSpeechMuted(!TChess::SpeechMuted());
    mnumute->setChecked(TChess::SpeechMuted());
    StoreSetting(*m_services.settings, QStringLiteral("mute"), TChess::SpeechMuted() ? 1 : 0);
    // Muted, the player would otherwise not know the key did anything.
    xad.Speech().SayText(TChess::SpeechMuted() ? QStringLiteral("fala desligada")
                                               : QStringLiteral("fala ligada"));
}

void Tfrmchessdialog::mnucasaClick() {
    // Toggles the spoken square name and stores it as 1 or 0 under "casa".
    xad.SetSpeakSqquare(!xad.SpeakSqquare());
    mnucasa->setChecked(xad.SpeakSqquare());
    StoreSetting(*m_services.settings, QStringLiteral("casa"), xad.SpeakSqquare() ? 1 : 0);
}

void Tfrmchessdialog::SetSpeakingMode(int mode) {
    xad.SetModoSpeak(static_cast<TModeSpeak>(mode));
    // Refreshes all three mode check marks, because the action just triggered checked itself
    // without unchecking the others.
    Fala1Click();
    StoreSetting(*m_services.settings, QStringLiteral("modo"), mode);
}

void Tfrmchessdialog::mnuforcarClick() {
    // An online game reads the site from its start: the item only says so.
    mnuforcar->setChecked(online.GamePollTimer().isActive());
    if (!MayRun(WindowCommand::ForceServerRead))
        return;
    // A server that holds the relay's reads tells each move and the game's end as they come.
    xad.Speech().SayText(online.Relay().ServerHolds()
                             ? QStringLiteral("O site já avisa cada lance e o fim da partida "
                                              "assim que acontecem.")
                             : QStringLiteral("O site já é lido a cada 5 segundos durante toda a "
                                              "partida pela internet."));
}

void Tfrmchessdialog::mnuautosaveClick() {
    m_autoSave = !m_autoSave;
    mnuautosave->setChecked(m_autoSave);
    // Turning the option on saves at once; with no file name yet, mnusaveClick asks for one.
    if (m_autoSave)
        mnusaveClick();
}

void Tfrmchessdialog::mnutextoClick() {
    // A typed move is played in the game: a review open now ends first.
    if (m_review)
        LeaveReview();
    // The entry takes the keys before the prompt is said: the queue handles keys while it
    // waits for its clips, and a player who types the move at once must lose no letter.
    txtgo->SetActive(false);
    txtcom->SetActive(true);
    txtcom->Clear();
    SayFocusNews(QStringLiteral("textoon.wav dgtjogo.wav"));
}

void Tfrmchessdialog::mnuirparaClick() {
    // While a move is being typed, Ir para does not open; the typed-move prompt is repeated
    // instead.
    if (txtcom->Active()) {
        xad.Speech().Say(QStringLiteral("textoon.wav dgtjogo.wav"), true);
        return;
    }
    txtgo->SetActive(true);
    txtgo->Clear();
    SayFocusNews(QStringLiteral("irpara.wav"));
}

void Tfrmchessdialog::txtcomOk() {
    // The text is upper-cased before it is played, and the entry is emptied but left active, so
    // the next move can be typed at once.
    const QString text = txtcom->Text().toUpper();
    txtcom->Clear();
    xad.PlayMoveText(text);
}

void Tfrmchessdialog::txtcomCancel() {
    txtcom->SetActive(false);
    SayFocusNews(QStringLiteral("textooff.wav"));
}

void Tfrmchessdialog::txtgoOk() {
    const QString typed = txtgo->Text();
    // A recognised square moves the cursor and closes the entry.
    if (SpokenBoard().GoToSquare(typed)) {
        txtgo->SetActive(false);
        return;
    }
    // The entry stays open, emptied, for another try: a player who cannot see it must hear
    // why the cursor did not move, and may type the square again at once.
    txtgo->Clear();
    xad.Speech().SayText(SquareNotUnderstood(typed));
}

void Tfrmchessdialog::txtgoCancel() {
    txtgo->SetActive(false);
    // Emptied so that the next opening starts with no text.
    txtgo->Clear();
}

void Tfrmchessdialog::mnumanualClick() {
    dlghlp.Execute(this);
    // Brings the player back to the board after the manual dialog closes.
    ReturnToBoard();
}

void Tfrmchessdialog::mnusobreClick() {
    TellPlayer(QStringLiteral("Sobre"), AboutText(QStringLiteral("ktchess, a janela de jogo")));
}

void Tfrmchessdialog::mnuvisualizarClick() {
    if (!MayRun(WindowCommand::Replay))
        return;
    // "Modo edit" shows the replay while it runs.
    mnumodoedit->setChecked(true);
    session.ReplayGame();
    // Unchecked once ReplayGame returns; EndReplay then resets the clock warnings and shows the
    // last move.
    mnumodoedit->setChecked(false);
    EndReplay();
}
