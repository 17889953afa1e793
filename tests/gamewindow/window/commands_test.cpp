/*
 * Tests window commands: replaying the moves, repeating the last move and the cursor square, and
 * automatic saving. PromotionAnswer polls every millisecond for the promotion list and answers it
 * with keys. The replay test records the position, record, log and times after a promotion,
 * replays the moves, and checks that each comes back the same and that nothing is asked again. The
 * saving test counts the file's lines after each move and then parses the file back to compare it
 * with the game.
 */
#include "windowfixture.h"

#include "gametextfile.h"
#include "promotionlist.h"

#include <QAction>
#include <QFile>
#include <QTimer>

namespace {

/// Answers the promotion list, if it shows, with the given keys, and notes that it showed.
class PromotionAnswer {
public:
    // The lambda holds the window and this by reference, so the object must not outlive the
    // window; the timer member stops when the object is destroyed.
    PromotionAnswer(Tfrmchessdialog &window, QList<Qt::Key> keys) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [&window, keys, this] {
            if (!window.lstpro->isVisible())
                return;
            // Counts each tick on which the list is visible, so keys that failed to close it would
            // be counted again.
            ++shown;
            for (Qt::Key key : keys)
                QTest::keyClick(window.lstpro, key);
        });
        m_timer.start();
    }
    int shown = 0;

private:
    QTimer m_timer;
};

} // namespace

TEST_F(WindowTest, ReplayingTheMovesAsksNothingAndKeepsThePromotedPiece) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    {
        // Three Downs then Return pick the fourth entry; the piece left on G6 shows it is the
        // knight.
        PromotionAnswer knight(*window, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        // The H pawn captures its way to H8 and promotes; H8G6 is a knight's move, so it is legal
        // only if a knight was chosen.
        for (const char *move : {"H2H4", "G7G5", "H4G5", "H7H6", "G5H6", "F8G7", "H6G7", "G8F6",
                                 "G7H8", "F6G8", "H8G6"})
            window->xad.PlayMoveText(move);
        // The block ends this answerer before the replay, so it cannot answer a list the replay
        // might show.
        ASSERT_EQ(knight.shown, 1);
    }
    ASSERT_EQ(window->xad.PieceAt(G6), 'N');
    const std::string position = window->xad.Position();
    const QStringList record = window->xad.PartidaTexto();
    const QList<MoveLogEntry> log = window->xad.MoveLog();
    const QList<qint64> times = window->xad.MoveTimes();
    QTest::qWait(10);
    speech.lines.clear();

    // Escape would turn down a promotion if one were offered; shown staying 0 proves the replay
    // never offered one.
    PromotionAnswer queen(*window, {Qt::Key_Escape});
    window->MenuItem("Visualizar as jogadas")->trigger();
    EXPECT_EQ(queen.shown, 0);
    EXPECT_EQ(window->xad.Position(), position);
    EXPECT_EQ(window->xad.PartidaTexto(), record);
    EXPECT_EQ(window->xad.MoveLog().mid(2), log.mid(2));
    EXPECT_EQ(window->xad.MoveTimes(), times);
    EXPECT_FALSE(speech.Said().contains("promotion.wav"));
    EXPECT_EQ(speech.Said().first(), "inicio.wav vocebrancas.wav");
    EXPECT_EQ(speech.Said().count("naojogar.wav jogadailegal.wav"), 0);
    QTest::qWait(10);
    EXPECT_FALSE(window->xad.PlayBlack());
    EXPECT_FALSE(window->xad.AutoPlay());
    EXPECT_FALSE(window->MenuItem("Modo edit")->isChecked());
}

TEST_F(WindowTest, RepeatingTheMoveAndTheCursorSquareAreSaidAgain) {
    Open({"0", "0"});
    // The computer answers from the book, chosen by the clock's tick: mostly a pawn move,
    // now and then a knight's.
    window->xad.PlayMoveText("E2E4");
    // The answer varies, so it is taken from what was said instead of being written out.
    const QString answer = speech.Said().last();
    ASSERT_TRUE(answer.startsWith("jogar.wav ")) << answer.toStdString();
    speech.lines.clear();
    window->MenuItem("Repetir a jogada")->trigger();
    EXPECT_EQ(speech.lines, QStringList({"say 1 " + answer}));

    window->xad.GoToSquare("E4");
    speech.lines.clear();
    Press(Qt::Key_P, Qt::ControlModifier); // a light square with a pawn on it
    EXPECT_EQ(speech.lines, QStringList({"say 1 E4.wav branco.wav"}));
    Press(Qt::Key_Down);
    speech.lines.clear();
    Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(speech.lines, QStringList({"say 1 E3.wav preto.wav"}));
}

TEST_F(WindowTest, AutomaticSavingWritesTheGameAfterEveryMove) {
    Open({"0", "0"});
    const QString name = QDir(home.path()).filePath("auto.xad");
    // Counts the newline-ended lines, giving -1 when the file cannot be opened: "a\nb\n" splits
    // into three parts, giving 2.
    auto savedLines = [&] {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n').size() - 1 : -1;
    };
    // The fake dialog hands back this name when the save asks for a file.
    dialogs.fileNames = {name};
    window->MenuItem("Salvar automaticamente o jogo.")->trigger(); // asks and saves at once
    EXPECT_TRUE(window->MenuItem("Salvar automaticamente o jogo.")->isChecked());
    EXPECT_EQ(savedLines(), 2);       // heading and position
    // The move and its book answer add one line, taking the count from 2 to 3.
    window->xad.PlayMoveText("E2E4"); // the book answers
    QTest::qWait(10);
    EXPECT_EQ(savedLines(), 3);
    window->xad.PlayMoveText("D2D4");
    // Out of the book the computer answers from its thread; the file is compared once that
    // answer is on the board and saved too.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->xad.WhiteToMove() && !window->xad.Thinking(); }, 30000));
    QTest::qWait(10);
    EXPECT_EQ(savedLines(), 4);
    GameText saved;
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved = ParseGameText(file.readAll(), nullptr).value();
    }
    EXPECT_EQ(saved.recordLines, window->xad.PartidaTexto());
    EXPECT_EQ(saved.position.toStdString(), window->xad.Position());

    // Once the option is off, the file stays at 4 lines, and no dialog is shown at any point.
    window->MenuItem("Salvar automaticamente o jogo.")->trigger(); // off
    window->xad.PlayMoveText("G1F3");
    QTest::qWait(10);
    EXPECT_EQ(savedLines(), 4);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
