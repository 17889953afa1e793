// What a screen reader is told while the player walks the board: the accessibility events
// of a real window, on an X display with the accessibility bus running (see CMakeLists.txt).
#include "windowfixture.h"

#include "chessboardview.h"
#include "promotionlist.h"
#include "spokenwords.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

/// The names of the objects that focus events point at, in order, as a screen reader would
/// receive them.
QStringList s_focused;

void RecordFocus(QAccessibleEvent *event) {
    if (event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface *target = event->accessibleInterface();
    s_focused.append(target ? target->text(QAccessible::Name) : QStringLiteral("?"));
}

class ScreenReaderEventsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Qt turns accessibility on once the accessibility bus has answered.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            << "no accessibility bus";
        s_focused.clear();
        m_oldHandler = QAccessible::installUpdateHandler(&RecordFocus);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(m_oldHandler);
        WindowTest::TearDown();
    }
    QString FocusedSquare() const {
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(window->view);
        QAccessibleInterface *square = board ? board->focusChild() : nullptr;
        return square ? square->text(QAccessible::Name) : QString();
    }
    QString CursorInWords() const {
        const int cursor = window->xad.RealPosition();
        return SquareInWords(window->xad.PieceAt(cursor), cursor);
    }

private:
    QAccessible::UpdateHandler m_oldHandler = nullptr;
};

} // namespace

TEST_F(ScreenReaderEventsTest, EveryCursorMoveFocusesItsSquare) {
    Open({"0", "0"});
    QCoreApplication::processEvents();
    s_focused.clear();
    for (auto [key, modifiers] : {std::pair{Qt::Key_Up, Qt::NoModifier},
                                  {Qt::Key_Right, Qt::NoModifier},
                                  {Qt::Key_Q, Qt::NoModifier}, // no such key: no focus event
                                  {Qt::Key_C, Qt::NoModifier},
                                  {Qt::Key_Home, Qt::ControlModifier}}) {
        Press(key, modifiers);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s_focused,
              QStringList({"E3 vazia", "F3 vazia", "cavalo branco em B1", "peão branco em A2"}));
    EXPECT_EQ(window->view->CursorSquare(), A2);

    // Which pieces reach the cursor square: the query walks the cursor over every piece and
    // back, and the screen reader hears only the square it ends on.
    s_focused.clear();
    Press(Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(s_focused, QStringList({"peão branco em A2"}));
}

TEST_F(ScreenReaderEventsTest, MovesThatPlaceTheCursorMoveTheFrameAndTheFocus) {
    speech.processEventsWhileSaying = true;
    Open({"0", "0"});
    Press(Qt::Key_F2);
    EXPECT_EQ(s_focused.last(), "Jogada em texto");
    Type("e2e4");
    Press(Qt::Key_Escape);
    QTest::qWait(10);
    // The computer's book reply leaves the cursor on its piece.
    EXPECT_NE(window->xad.PieceAt(window->xad.RealPosition()), ' ');
    EXPECT_EQ(window->view->CursorSquare(), window->xad.RealPosition());
    EXPECT_EQ(FocusedSquare(), CursorInWords());
    EXPECT_EQ(s_focused.last(), CursorInWords());

    // A position loaded from the quick file renames the squares; the names are never stale.
    QFile file(home.filePath("chess.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(PositionWith({{A8, 'k'}, {H1, 'K'}})) + "\n");
    file.close();
    Press(Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(window->view);
    EXPECT_EQ(board->child(A8 - 1)->text(QAccessible::Name), "rei preto em A8");
    EXPECT_EQ(FocusedSquare(), CursorInWords());
}

// A screen reader reads the square it is sent to at once: sent there while a new position's
// words are being said (the greeting, a puzzle's position, an opened game's colour), it would
// talk over them. The square is only framed; the next cursor key has it read.
TEST_F(ScreenReaderEventsTest, APositionPutOnTheBoardIsNotReadOverItsOwnWords) {
    screenReaderRunning = true;
    // The window's events run while the greeting waits for its clips, as with real sound.
    speech.processEventsWhileSaying = true;
    const QString gameFile = home.filePath("jogo.xad");
    const auto nextPuzzle = [](Tfrmchessdialog &w) {
        w.MenuItem(QString::fromUtf8("Próximo exercício"))->trigger();
    };
    const struct {
        const char *load;
        std::function<void(Tfrmchessdialog &)> before;
        std::function<void(Tfrmchessdialog &)> put;
    } cases[] = {
        {"a puzzle", [](Tfrmchessdialog &) {}, nextPuzzle},
        {"a puzzle after a puzzle", nextPuzzle, nextPuzzle},
        {"the moves seen again", [](Tfrmchessdialog &w) { w.xad.PlayMoveText("E2E4"); },
         [](Tfrmchessdialog &w) { w.MenuItem("Visualizar as jogadas")->trigger(); }},
        {"a game file opened",
         [this, gameFile](Tfrmchessdialog &w) {
             w.xad.PlayMoveText("D2D4");
             dialogs.fileNames = {gameFile};
             w.MenuItem("Salvar como...")->trigger();
             dialogs.fileNames = {gameFile};
         },
         [](Tfrmchessdialog &w) { w.MenuItem("Abrir...")->trigger(); }},
    };
    for (const auto &c : cases) {
        Open({"0", "0"});
        c.before(*window);
        // Whatever the game's start asked a screen reader to read has been read.
        QTest::qWait(20);
        s_focused.clear();
        c.put(*window);
        QTest::qWait(20);
        EXPECT_TRUE(s_focused.isEmpty()) << c.load << ": " << s_focused.join(" | ").toStdString();
        // A reader that asks finds the cursor square as it stands in the new position.
        EXPECT_EQ(window->view->CursorSquare(), window->xad.RealPosition()) << c.load;
        EXPECT_EQ(FocusedSquare(), CursorInWords()) << c.load;
        Press(Qt::Key_Up);
        QCoreApplication::processEvents();
        EXPECT_EQ(s_focused, QStringList({CursorInWords()})) << c.load;
    }
}

namespace {

/// Names of the windows that accessibility events report active, in order.
QStringList s_activated;

void RecordFocusAndActivation(QAccessibleEvent *event) {
    RecordFocus(event);
    if (event->type() != QAccessible::StateChanged)
        return;
    if (!static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active)
        return;
    QAccessibleInterface *target = event->accessibleInterface();
    if (target && target->state().active)
        s_activated.append(target->text(QAccessible::Name));
}

/// Presses Esc on the dialog that opens next, as soon as it shows.
void EscapeTheNextDialog() {
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    poll->start();
}

/// What a screen reader finds in a question: its name and the button that has the focus.
struct QuestionSeen {
    QString name;
    QString focusedButton;
};

/// Presses Enter on the question that opens next, as soon as it shows, noting what it offered.
void EnterOnTheNextQuestion(QuestionSeen &seen) {
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen.name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
        auto *button = qobject_cast<QPushButton *>(box->focusWidget());
        seen.focusedButton = button ? button->text().remove('&') : QString();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    poll->start();
}

} // namespace

TEST_F(ScreenReaderEventsTest, AQuestionWhoseYesLosesTheGameStartsOnNoAndHasAName) {
    realDialogs = true;
    const struct {
        QStringList parameters;
        const char *item; ///< nullptr: closing the window
        const char *name;
    } cases[] = {
        {{"0", "0"}, "Abandonar a partida...", "Abandonar"},
        {{"0", "0"}, "Interromper a partida...", "Interromper a partida"},
        {{"0", "1234", "7", "9", "Bia", "Ana"}, nullptr, "Abandonar"},
        {{"0", "1234", "7", "9", "Bia", "Ana"},
         "Interromper a partida...",
         "Interromper a partida"},
    };
    for (const auto &c : cases) {
        Open(c.parameters);
        QCoreApplication::processEvents();
        QuestionSeen seen;
        EnterOnTheNextQuestion(seen);
        if (c.item)
            window->MenuItem(c.item)->trigger();
        else
            window->close();
        const char *what = c.item ? c.item : "closing";
        EXPECT_EQ(seen.name, c.name) << what;
        EXPECT_EQ(seen.focusedButton, "Não") << what;
        // Enter answered "Não": the game goes on in its window.
        EXPECT_FALSE(window->GameOver()) << what;
        EXPECT_TRUE(window->isVisible()) << what;
    }
}

TEST_F(ScreenReaderEventsTest, AfterEveryDialogTheWindowIsActiveAndTheBoardHasTheFocus) {
    realDialogs = true;
    QAccessible::installUpdateHandler(&RecordFocusAndActivation);
    Open({"0", "0"});
    QCoreApplication::processEvents();
    for (const char *item : {"Importar PGN...", "Abrir...", "Salvar como...",
                             "Interromper a partida...", "Manual..."}) {
        s_focused.clear();
        s_activated.clear();
        EscapeTheNextDialog();
        window->MenuItem(item)->trigger();
        // The dialog has closed; the desktop (here none) activates nothing by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 3000)) << item;
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view)) << item;
        QTest::qWait(50);
        // What a screen reader hears last: the game window active, the board's square focused.
        EXPECT_EQ(s_activated.value(s_activated.size() - 1), window->accessibleName()) << item;
        EXPECT_EQ(s_focused.value(s_focused.size() - 1), CursorInWords()) << item;
    }
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ScreenReaderEventsTest, TheComputersMoveIsNotReadOverItsAnnouncement) {
    Open({"0", "0"});
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Up, Qt::Key_Up})
        Press(key);
    QCoreApplication::processEvents();
    s_focused.clear();
    Press(Qt::Key_Space); // E2E4; the book answers at once
    QTest::qWait(20);
    ASSERT_TRUE(window->xad.WhiteToMove());
    // The frame shows the reply's square, and a reader that asks finds it there; but it is
    // not told to read it while the move is being announced.
    EXPECT_EQ(window->view->CursorSquare(), window->xad.RealPosition());
    EXPECT_EQ(FocusedSquare(), CursorInWords());
    EXPECT_TRUE(s_focused.isEmpty()) << s_focused.join(", ").toStdString();
    // The next key is heard from there.
    Press(Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(s_focused.value(s_focused.size() - 1), CursorInWords());
}

TEST_F(ScreenReaderEventsTest, AnOpenMenuIsNotInterruptedByTheWindowsActivation) {
    QAccessible::installUpdateHandler(&RecordFocusAndActivation);
    Open({"0", "0"});
    s_activated.clear();
    const auto reportActivation = [this] {
        QAccessible::State active;
        active.active = true;
        QAccessibleStateChangeEvent activated(window.get(), active);
        QAccessible::updateAccessibility(&activated);
    };
    QMenu *menu = window->menuBar()->actions().constFirst()->menu();
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }));
    reportActivation();
    EXPECT_TRUE(s_activated.isEmpty()) << s_activated.join(" | ").toStdString();
    // Without a menu the window's activation is news.
    menu->close();
    reportActivation();
    EXPECT_EQ(s_activated.size(), 1);
}

TEST_F(ScreenReaderEventsTest, APromotionTypedGoesStraightToTheListWhichTheScreenReaderAloneSays) {
    Open({"0", "0"});
    window->xad.SetScreenReaderSaysCursor(true);
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{H8, 'k'}, {B7, 'P'}, {A1, 'K'}}), true);
    Press(Qt::Key_F2);
    QCoreApplication::processEvents();
    s_focused.clear();
    speech.lines.clear();
    QStringList focusedWhileOpen;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        focusedWhileOpen = s_focused;
        QTest::keyClick(window->lstpro, Qt::Key_Down);
        QTest::keyClick(window->lstpro, Qt::Key_Return);
    });
    Type("b7b8");
    // From the typed move to the list, not by way of the board's square; then its piece.
    EXPECT_TRUE(focusedWhileOpen.filter(" em ").isEmpty())
        << focusedWhileOpen.join('|').toStdString();
    EXPECT_TRUE(focusedWhileOpen.contains("Promoção do peão"));
    EXPECT_EQ(focusedWhileOpen.value(focusedWhileOpen.size() - 1), "Dama");
    EXPECT_EQ(window->xad.PieceAt(B8), 'R');
    // The list's prompt and pieces are the screen reader's, not clips as well.
    EXPECT_FALSE(speech.Said().contains("promotion.wav"));
    EXPECT_TRUE(speech.lines.filter("now ").isEmpty()) << speech.lines.join('|').toStdString();
}
