// What the game window tells a screen reader such as Orca: the board's squares in words, the
// clock and the last move as names, F10 for the menus, and who says the cursor square.
#include "chessdialog.h"

#include "chessboardview.h"
#include "editlabel.h"
#include "menuaccessible.h"
#include "menubarkey.h"
#include "speechsettings.h"
#include "spokenquestion.h"
#include "spokenwords.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTimer>

void Tfrmchessdialog::LinkScreenReader() {
    view->SetSquareDescriber(
        [this](Square sq) { return SquareInWords(SpokenBoard().PieceAt(sq), sq); });
    ShowCursor();

    ShowStatus(QString(), StatusKind::Move);
    installEventFilter(this);
    // The entries hold the focus while they are open; their keys go the window's way.
    for (TEditLabel *entry : {txtcom, txtgo})
        entry->installEventFilter(this);

    OpenMenuBarWithF10(*this);
    QuietWindowActivationUnderMenus();

    const SpeechSettings settings = ReadSpeechSettings(*m_services.settings);
    SetScreenReaderMode(settings.leitor.value_or(m_services.screenReaderRunning));
}

void Tfrmchessdialog::SetScreenReaderMode(bool on) {
    xad.SetScreenReaderSaysCursor(on);
    if (m_review)
        m_review->board.SetScreenReaderSaysCursor(on);
    mnuleitor->setChecked(on);
}

void Tfrmchessdialog::mnuleitorClick() {
    SetScreenReaderMode(!xad.ScreenReaderSaysCursor());
    StoreSetting(*m_services.settings, QStringLiteral("leitor"),
                 xad.ScreenReaderSaysCursor() ? 1 : 0);
}

void Tfrmchessdialog::ShowStatus(const QString &words, StatusKind kind) {
    st->showMessage(words);
    // A screen reader reads a status bar by its name, not by what it draws; a sentence
    // spoken once (a puzzle's position) can be read again there, at the reader's pace.
    st->setAccessibleName(kind == StatusKind::Move ? QStringLiteral("Última jogada: ") + words
                                                   : words);
}

void Tfrmchessdialog::TellPlayer(const QString &caption, const QString &text) {
    // A screen reader reads the box; without one, the speech says it, or a blind player
    // would wait in silence on a box no one reads.
    if (!xad.ScreenReaderSaysCursor())
        xad.Speech().SayText(text);
    m_services.dialogs->Inform(this, caption, text);
}

bool Tfrmchessdialog::AskPlayer(const QString &caption, const QString &text, StartsOn startsOn) {
    // Without a screen reader the box would wait in silence.
    if (!xad.ScreenReaderSaysCursor())
        xad.Speech().SayText(SpokenQuestion(text, startsOn));
    return m_services.dialogs->Confirm(this, caption, text, startsOn);
}

void Tfrmchessdialog::EchoTyped(const QString &clipName) {
    if (!xad.ScreenReaderSaysCursor() && m_services.echoCharacter)
        m_services.echoCharacter(clipName);
}

void Tfrmchessdialog::SayFocusNews(const QString &clips) {
    if (!xad.ScreenReaderSaysCursor())
        xad.Speech().Say(clips, true);
}

void Tfrmchessdialog::ShowCursor() {
    view->SetCursorSquare(static_cast<Square>(SpokenBoard().RealPosition()));
}

void Tfrmchessdialog::ShowCursorQuietly() {
    view->PlaceCursorQuietly(static_cast<Square>(SpokenBoard().RealPosition()));
    view->WithdrawCursorReading();
}

void Tfrmchessdialog::ReturnToBoard() {
    // The desktop may leave no window active when a dialog closes: the window asks for the
    // activation itself.
    activateWindow();
    raise();
    QWidget *keys = view;
    for (TEditLabel *entry : {txtcom, txtgo})
        if (entry->Active())
            keys = entry;
    keys->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow()) {
        // After a file dialog the desktop gives this window the keys back without the toolkit
        // learning of it (Openbox: the window is active and focused, yet no activation comes),
        // and a screen reader then finds no active window and says nothing of the keys that
        // follow. The window is made active here; the toolkit tells the reader so.
        QApplication::setActiveWindow(this);
    } else {
        // A screen reader was last told of a control of the dialog, which is gone. When the
        // toolkit finds that the window and its focus never changed, it tells the reader
        // nothing; so the window tells it: this window is active, and where the keys go.
        QAccessible::State activation;
        activation.active = true;
        QAccessibleStateChangeEvent activated(this, activation);
        QAccessible::updateAccessibility(&activated);
    }
    if (keys == view) {
        ShowCursor();
    } else {
        QAccessibleEvent focused(keys, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void Tfrmchessdialog::AfterClips(std::function<void()> then, int waitsLeft) {
    if (!xad.Speech().Sounding() || waitsLeft <= 0) {
        then();
        return;
    }
    QTimer::singleShot(AfterClipsWaitMs, this, [this, then = std::move(then), waitsLeft] {
        AfterClips(then, waitsLeft - 1);
    });
}

QString Tfrmchessdialog::LastMoveInWords() const {
    return MoveTextInWords(xad.OldStringPlay());
}
