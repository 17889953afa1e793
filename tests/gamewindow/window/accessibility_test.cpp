#include "windowfixture.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "chessboardview.h"
#include "editlabel.h"
#include "portuguesetoolkittexts.h"
#include "spokenwords.h"

namespace {

/// Names of the objects a screen reader would meet that are focusable or interactive but
/// have no name.
void CollectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth = 0) {
    if (!node || depth > 30)
        return;
    const QAccessible::State state = node->state();
    const bool interactive = state.focusable || node->role() == QAccessible::MenuItem ||
                             node->role() == QAccessible::PushButton ||
                             node->role() == QAccessible::ListItem;
    if (interactive && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(QString("%1 (role %2)")
                           .arg(node->object() ? node->object()->metaObject()->className() : "?")
                           .arg(node->role()));
    for (int i = 0; i < node->childCount(); ++i)
        CollectUnnamed(node->child(i), unnamed, depth + 1);
}

/// A game window, with what a screen reader asks of it.
class ScreenReaderTest : public WindowTest {
protected:
    /// The name of the square the screen reader is on now, as the board tells it.
    QString FocusedSquare() const {
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(window->view);
        QAccessibleInterface *square = board ? board->focusChild() : nullptr;
        return square ? square->text(QAccessible::Name) : QString();
    }
};

} // namespace

TEST_F(WindowTest, EverythingAScreenReaderMeetsHasAName) {
    Open({"0", "0"});
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(window.get()), unnamed);
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
        CollectUnnamed(QAccessible::queryAccessibleInterface(menu), unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));
    // The speaking modes, as a screen reader names them in their menu.
    QMenu *modes = window->MenuItem("Modo de falar as jogadas")->menu();
    ASSERT_NE(modes, nullptr);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(modes);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names.append(menu->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, QStringList({"Algébrica", "Algébrica simplificada", "Tradicional"}));
}

TEST_F(ScreenReaderTest, TheBoardIsAListOfSquaresNamedInWords) {
    Open({"0", "0"});
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(window->view);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::List);
    EXPECT_EQ(board->text(QAccessible::Name), "Tabuleiro");
    ASSERT_EQ(board->childCount(), 64);
    EXPECT_EQ(board->child(A8 - 1)->text(QAccessible::Name), "torre preta em A8");
    EXPECT_EQ(board->child(E4 - 1)->text(QAccessible::Name), "E4 vazia");
    EXPECT_EQ(board->child(E4 - 1)->role(), QAccessible::ListItem);
    EXPECT_EQ(board->indexOfChild(board->child(E4 - 1)), E4 - 1);
    EXPECT_EQ(FocusedSquare(), "peão branco em E2");
    EXPECT_TRUE(board->child(E2 - 1)->state().focused);
    EXPECT_FALSE(board->child(E3 - 1)->state().focused);
    Press(Qt::Key_Up);
    EXPECT_EQ(FocusedSquare(), "E3 vazia");
}

// The position a puzzle opens with is said once, and stays in the status bar for a screen
// reader to read again, as do the puzzle's other words.
TEST_F(ScreenReaderTest, APuzzlesWordsStayInTheStatusBar) {
    Open({"0", "0", "--exercicios"});
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das "));
    const QString position = speech.lines.filter("text Vez das ").constFirst().mid(5);
    const auto statusName = [this] {
        return QAccessible::queryAccessibleInterface(window->st)->text(QAccessible::Name);
    };
    EXPECT_EQ(statusName(), position);
    EXPECT_EQ(window->st->currentMessage(), position);
    Press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Dica: a peça a jogar é ")));
    EXPECT_TRUE(statusName().startsWith(QString::fromUtf8("Dica: a peça a jogar é ")))
        << statusName().toStdString();
}

TEST_F(ScreenReaderTest, TheEntriesAreTextFieldsThatTakeAndGiveBackTheFocus) {
    Open({"0", "0"});
    Press(Qt::Key_F3);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->txtgo));
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(window->txtgo);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::EditableText);
    EXPECT_EQ(entry->text(QAccessible::Name), "Ir para a casa");
    EXPECT_TRUE(entry->state().focused);
    Type("d5");
    ASSERT_NE(entry->textInterface(), nullptr);
    EXPECT_EQ(entry->textInterface()->text(0, entry->textInterface()->characterCount()), "d5");
    EXPECT_EQ(entry->textInterface()->cursorPosition(), 2);
    EXPECT_EQ(entry->text(QAccessible::Value), "d5");
    Press(Qt::Key_Left);
    EXPECT_EQ(entry->textInterface()->cursorPosition(), 1);
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));
    EXPECT_EQ(window->xad.RealPosition(), D5);
    EXPECT_EQ(FocusedSquare(), "D5 vazia");

    Press(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->txtcom));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->txtcom)->text(QAccessible::Name),
              "Jogada em texto");
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));
}

TEST_F(ScreenReaderTest, WithTheScreenReaderOnTheCursorAndTheEchoAreLeftToIt) {
    screenReaderRunning = true;
    Open({"0", "0"});
    EXPECT_TRUE(window->MenuItem("Leitor de tela")->isChecked());
    speech.lines.clear();
    Press(Qt::Key_Up);
    Press(Qt::Key_F2);
    Type("e2e4");
    EXPECT_TRUE(speech.echoes.isEmpty());
    EXPECT_FALSE(speech.Said().contains("E3.wav branco.wav  "));
    // The entry opening is said by the screen reader as the focus lands there, at once; the
    // clips would say it at the same moment, and only then would the entry take the keys.
    EXPECT_FALSE(speech.Said().contains("textoon.wav dgtjogo.wav"));
    // Everything else is still said by the clips.
    EXPECT_TRUE(speech.Said().contains("jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"));
    Press(Qt::Key_Escape);
    Press(Qt::Key_F3);
    Press(Qt::Key_Escape);
    for (const char *clips : {"textooff.wav", "irpara.wav"})
        EXPECT_FALSE(speech.Said().contains(clips)) << clips;

    // The player's choice is kept and outweighs a screen reader running.
    window->MenuItem("Leitor de tela")->trigger();
    EXPECT_EQ(settings.value("leitor"), "0");
    speech.lines.clear();
    Press(Qt::Key_Down);
    EXPECT_FALSE(speech.Said().isEmpty());
}

TEST_F(ScreenReaderTest, TheStoredChoiceDecidesWhenThereIsOne) {
    settings["leitor"] = "1";
    Open({"0", "0"});
    EXPECT_TRUE(window->MenuItem("Leitor de tela")->isChecked());
    speech.lines.clear();
    Press(Qt::Key_Up);
    EXPECT_TRUE(speech.Said().isEmpty());
}

TEST_F(ScreenReaderTest, MuteSaysWhatItDidToTheScreenReader) {
    Open({"0", "0"});
    speech.lines.clear();
    Press(Qt::Key_F5);
    Press(Qt::Key_F5);
    EXPECT_EQ(speech.lines, QStringList({"text fala desligada", "text fala ligada"}));
}

TEST_F(ScreenReaderTest, F10OpensTheMenusAndCheckMarksAreExposed) {
    Open({"0", "0"});
    Press(Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->menuBar()->activeAction(), window->menuBar()->actions().constFirst());
    // As after Alt: the menu bar has the focus, the arrows walk it and Esc gives it back.
    ASSERT_TRUE(window->menuBar()->hasFocus());
    Press(Qt::Key_Right);
    EXPECT_EQ(window->menuBar()->activeAction()->text(), "&Fala"); // "Editar" is disabled
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));

    QAction *mute = window->MenuItem("Mudo");
    QMenu *fala = qobject_cast<QMenu *>(mute->parent());
    ASSERT_NE(fala, nullptr);
    emit fala->aboutToShow(); // the marks are set as the menu opens
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(fala);
    QAccessibleInterface *item = menu->child(fala->actions().indexOf(mute));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), "Mudo");
    EXPECT_EQ(item->text(QAccessible::Accelerator), "F5");
    // A check box, so that a screen reader says the mark whether it is set or not.
    EXPECT_EQ(item->role(), QAccessible::CheckBox);
    EXPECT_TRUE(item->state().checkable);
    EXPECT_FALSE(item->state().checked);
    EXPECT_EQ(menu->indexOfChild(item), fala->actions().indexOf(mute));
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(item->state().checked);

    QAccessibleInterface *open = QAccessible::queryAccessibleInterface(
        qobject_cast<QMenu *>(window->MenuItem("Abrir...")->parent()));
    EXPECT_EQ(open->child(0)->role(), QAccessible::MenuItem);
    // The dots that promise a dialog are for the eye; a screen reader would read them out.
    EXPECT_EQ(open->child(0)->text(QAccessible::Name), "Abrir");
    QStringList dotted;
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>()) {
        QAccessibleInterface *items = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < items->childCount(); ++i)
            if (items->child(i)->text(QAccessible::Name).contains(QLatin1Char('.')))
                dotted.append(items->child(i)->text(QAccessible::Name));
    }
    EXPECT_TRUE(dotted.isEmpty()) << dotted.join(", ").toStdString();
}

TEST_F(ScreenReaderTest, TheClockAndTheStatusBarAreNamedByWhatTheyShow) {
    Open({"0", "0"});
    now += 3000;
    QTest::qWait(1100);
    EXPECT_EQ(window->lbltempo->accessibleName(), "Relógio: " + window->lbltempo->text());
    Press(Qt::Key_F2);
    Type("e2e4");
    QTest::qWait(10);
    EXPECT_FALSE(window->st->currentMessage().contains(".wav"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->st)->text(QAccessible::Name),
              "Última jogada: " + window->st->currentMessage());
    EXPECT_TRUE(window->st->accessibleName().contains(" até "));
}

TEST(ToolkitTexts, QtsOwnDialogsSpeakPortuguese) {
    ASSERT_TRUE(InstallPortugueseToolkitTexts(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Files of type:"), "Arquivos do tipo:");
}
