#include "windowfixture.h"

#include "promotionlist.h"

#include <QAction>
#include <QTimer>

namespace {

/// Answers the promotion list, if it shows, with the given keys, and notes that it showed.
class PromotionAnswer {
public:
    PromotionAnswer(Tfrmchessdialog &window, QList<Qt::Key> keys) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [&window, keys, this] {
            if (!window.lstpro->isVisible())
                return;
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
        PromotionAnswer knight(*window, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        for (const char *move : {"H2H4", "G7G5", "H4G5", "H7H6", "G5H6", "F8G7", "H6G7", "G8F6",
                                 "G7H8", "F6G8", "H8G6"})
            window->xad.PlayMoveText(move);
        ASSERT_EQ(knight.shown, 1);
    }
    ASSERT_EQ(window->xad.PieceAt(G6), 'N');
    const std::string position = window->xad.Position();
    const QStringList record = window->xad.PartidaTexto();
    const QList<MoveLogEntry> log = window->xad.MoveLog();
    QTest::qWait(10);
    speech.lines.clear();

    PromotionAnswer queen(*window, {Qt::Key_Escape});
    window->MenuItem("Visualizar as jogadas")->trigger();
    EXPECT_EQ(queen.shown, 0);
    EXPECT_EQ(window->xad.Position(), position);
    EXPECT_EQ(window->xad.PartidaTexto(), record);
    EXPECT_EQ(window->xad.MoveLog().mid(2), log.mid(2));
    EXPECT_FALSE(speech.Said().contains("promotion.wav"));
    EXPECT_EQ(speech.Said().first(), "inicio.wav vocebrancas.wav");
    EXPECT_EQ(speech.Said().count("naojogar.wav jogadailegal.wav"), 0);
    QTest::qWait(10);
    EXPECT_FALSE(window->xad.PlayBlack());
    EXPECT_FALSE(window->xad.AutoPlay());
    EXPECT_FALSE(window->MenuItem("Modo edit")->isChecked());
}
