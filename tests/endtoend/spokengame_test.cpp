#include "programservices.h"
#include "windowfakes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// Reads the speech log from where a test began and waits for sounds to appear in it.
class HeardSpeech {
public:
    HeardSpeech() : m_file(qEnvironmentVariable("ZIDODI_SPEECH_LOG")) { Skip(); }

    /// Forgets what was heard so far.
    void Skip() { m_start = QFileInfo(m_file).size(); }

    /// The clip and echo names heard since the start, in order.
    QStringList Names(const QString &kinds = "play now echo") const {
        QFile file(m_file);
        QStringList names;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_start))
            return names;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 3 && kinds.split(' ').contains(QString::fromUtf8(parts[1])))
                names.append(QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2)));
        }
        return names;
    }

    /// Waits, handling the window's events, until the clips have sounded one after another.
    bool WaitFor(const QString &clips, int timeoutMs = 30000) const {
        const QStringList wanted = clips.split(' ');
        return QTest::qWaitFor([&] { return Contains(Names(), wanted); }, timeoutMs);
    }

    static bool Contains(const QStringList &heard, const QStringList &wanted) {
        for (qsizetype i = 0; i + wanted.size() <= heard.size(); ++i)
            if (heard.mid(i, wanted.size()) == wanted)
                return true;
        return false;
    }

private:
    QString m_file;
    qint64 m_start = 0;
};

class SpokenGame : public ::testing::Test {
protected:
    void Open(const QStringList &parameters) {
        GameWindowServices services = ProgramServices(parameters);
        services.settings = std::make_unique<MapSettings>(settings);
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        window = std::make_unique<Tfrmchessdialog>(std::move(services));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Type(const QString &text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    HeardSpeech heard;
    QMap<QString, QString> settings;
    DialogScript dialogs;
    std::unique_ptr<Tfrmchessdialog> window;
};

} // namespace

TEST_F(SpokenGame, AGameAgainstTheComputerIsHeardFromTheKeyboard) {
    Open({"0", "0"}); // the start timer reads the command line a second later
    ASSERT_TRUE(heard.WaitFor("inicio.wav vocebrancas.wav"));

    heard.Skip();
    Press(Qt::Key_Up);
    ASSERT_TRUE(heard.WaitFor("E3.wav preto.wav"));
    Press(Qt::Key_Down);
    ASSERT_TRUE(heard.WaitFor("pb.wav E2.wav"));

    heard.Skip();
    Press(Qt::Key_Space);
    ASSERT_TRUE(heard.WaitFor("vocepegou.wav pb.wav E2.wav"));
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Space);
    ASSERT_TRUE(heard.WaitFor("jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"));
    // The computer's answer follows, a black piece moving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.Names().count("jogar.wav") >= 2; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.WhiteToMove(); }, 30000));

    heard.Skip();
    Press(Qt::Key_F2);
    ASSERT_TRUE(heard.WaitFor("textoon.wav dgtjogo.wav"));
    Type("g1f3");
    ASSERT_TRUE(heard.WaitFor("jogar.wav cb.wav de.wav G1.wav até.wav F3.wav"));
    EXPECT_TRUE(HeardSpeech::Contains(heard.Names("echo"), {"lg", "l1", "lf", "l3"}));
    // The computer's answer is a move announcement, which drops a key's answer still waiting
    // to be heard: Esc comes after it, as a player presses it after hearing the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.WhiteToMove(); }, 30000));
    Press(Qt::Key_Escape);
    ASSERT_TRUE(heard.WaitFor("textooff.wav"));

    heard.Skip();
    Press(Qt::Key_F3);
    ASSERT_TRUE(heard.WaitFor("irpara.wav"));
    // The computer's two answers come from its book at random and may reach the fifth rank;
    // D3 is a light square no black piece reaches in two moves.
    Type("d3");
    Press(Qt::Key_Return);
    ASSERT_TRUE(heard.WaitFor("D3.wav branco.wav"));

    // Save, start again, and open the saved game.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.WhiteToMove(); }, 30000));
    const QString name = QDir::home().filePath("partida.xad");
    dialogs.fileNames = {name};
    window->MenuItem("Salvar...")->trigger();
    const std::string saved = window->xad.Position();
    window->xad.StartNewGame();
    heard.Skip();
    dialogs.fileNames = {name};
    window->MenuItem("Abrir...")->trigger();
    EXPECT_EQ(window->xad.Position(), saved);
    EXPECT_TRUE(heard.WaitFor("vocebrancas.wav"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
}

TEST_F(SpokenGame, AMateFromATestPositionIsHeardAndShown) {
    const std::string position =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    QFile file(QDir::home().filePath("chess.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(position) + "\r\n");
    file.close();

    Open({"0", "0"});
    ASSERT_TRUE(heard.WaitFor("inicio.wav vocebrancas.wav"));
    Press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.Position() == position; }, 10000));
    heard.Skip();
    Press(Qt::Key_F2);
    Type("a1a8");
    ASSERT_TRUE(heard.WaitFor("jogar.wav tb.wav de.wav A1.wav até.wav A8.wav"));
    ASSERT_TRUE(heard.WaitFor("mate.wav deitou.wav"));
    EXPECT_TRUE(window->st->currentMessage().endsWith(" Mate!"));
}
