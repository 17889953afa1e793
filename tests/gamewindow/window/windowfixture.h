#pragma once

#include "chessdialog.h"
#include "fakegameserver.h"
#include "fakes.h"
#include "faketicks.h"
#include "ktdirectplay.h"
#include "qtplayerdialogs.h"
#include "recordingspeaker.h"
#include "windowfakes.h"

#include <QDir>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

/// Waits until the speech holds a line starting with the text, for what is said from
/// another thread's answer (the coach, the review's analysis); false after a minute.
inline bool WaitForSaid(const SpeechRecord &speech, const QString &start) {
    for (int waited = 0; waited < 60000; waited += 20) {
        for (const QString &line : speech.lines)
            if (line.startsWith(start))
                return true;
        QTest::qWait(20);
    }
    return false;
}

/// A game window on the offscreen platform, with recorded speech, scripted dialogs,
/// settings in a map, a clock the test moves, and a temporary home folder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override {
        window.reset();
        qputenv("HOME", m_oldHome);
    }

    /// Creates the window with this command line and runs its start at once.
    void Open(const QStringList &parameters) {
        Open(parameters, std::make_unique<RecordingSpeaker>(speech));
    }

    /// The same, speaking through the real clip queue, whose cutting rules then apply: clips
    /// sound until the queue waits for them or the test ends them (clipQueue), and what was
    /// started and cut goes to the speech log read by QueueEvents.
    void OpenWithClipQueue(const QStringList &parameters) {
        auto output = std::make_unique<FakeOutput>();
        auto ticker = std::make_unique<HandTicker>();
        clipQueue = std::make_unique<ScriptedPump>(*output, *ticker);
        m_queueLog = std::make_unique<SpeechLog>(QDir(home.path()).filePath("speech.log"));
        ClipQueueParts parts;
        parts.output = std::move(output);
        parts.ticker = std::move(ticker);
        parts.pump = std::make_unique<PumpOf>(*clipQueue);
        parts.log = m_queueLog.get();
        Open(parameters, std::make_unique<TKTDirectPlay>(std::move(parts)));
    }

    /// The clip queue's speech log: "play promotion.wav", "cut promotion.wav", "now torre.wav".
    QStringList QueueEvents() const { return LogEvents(QDir(home.path()).filePath("speech.log")); }

    void Open(const QStringList &parameters, std::unique_ptr<Speaker> speaker) {
        window = MakeWindow(parameters, std::move(speaker), dialogs);
    }

    /// Creates and shows the window with this command line; its game starts a second later,
    /// by its start timer.
    void Create(const QStringList &parameters, std::unique_ptr<Speaker> speaker) {
        window = ShowWindow(parameters, std::move(speaker), dialogs);
    }

    /// A started window on the fixture's settings, clock and server, speaking through
    /// `speaker` and answering from `script`; a second one plays the opponent.
    std::unique_ptr<Tfrmchessdialog> MakeWindow(const QStringList &parameters,
                                                std::unique_ptr<Speaker> speaker,
                                                DialogScript &script) {
        auto made = ShowWindow(parameters, std::move(speaker), script);
        // What the start timer does a second later, at once.
        made->timerinicial.stop();
        made->xad.LoadOpeningBook();
        made->StartFromCommandLine();
        return made;
    }

    /// A shown window whose game starts a second later, by its start timer.
    std::unique_ptr<Tfrmchessdialog> ShowWindow(const QStringList &parameters,
                                                std::unique_ptr<Speaker> speaker,
                                                DialogScript &script) {
        GameWindowServices services;
        services.speaker = std::move(speaker);
        services.echoCharacter = [this](const QString &name) { speech.echoes.append(name); };
        services.setSpeechTempo = [this](double tempo) { speech.tempos.append(tempo); };
        services.settings = std::make_unique<MapSettings>(settings);
        if (realDialogs)
            services.dialogs = std::make_unique<QtPlayerDialogs>();
        else
            services.dialogs = std::make_unique<ScriptedDialogs>(script);
        services.ticks = std::make_unique<FakeTicks>(now);
        services.parameters = parameters;
        services.postPage = [this](const QString &url, const QString &body, int) {
            return server.Post(url, body);
        };
        services.screenReaderRunning = screenReaderRunning;
        services.strongEngine = strongEngine;
        services.reviewBudget = reviewBudget;
        auto made = std::make_unique<Tfrmchessdialog>(std::move(services));
        made->show();
        made->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(made.get()));
        return made;
    }

    /// A key as the player presses it on the board, shortcuts included.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget *>(window.get()),
                        key, modifiers);
    }
    void Type(const QString &text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    QTemporaryDir home;
    SpeechRecord speech;
    QMap<QString, QString> settings;
    DialogScript dialogs;
    quint32 now = 100000;
    FakeGameServer server;
    bool screenReaderRunning = false; ///< what the window is told at start
    bool realDialogs = false;         ///< the toolkit's dialogs instead of `dialogs`
    QString strongEngine;             ///< the outside engine the window is given
    /// The longest a review may analyse a game.
    std::chrono::milliseconds reviewBudget{30000};
    std::unique_ptr<Tfrmchessdialog> window;
    /// The clip queue's waits, after OpenWithClipQueue; EndClip ends the clip sounding now.
    std::unique_ptr<ScriptedPump> clipQueue;

private:
    /// Hands the queue's waits to the test's pump, which outlives the window.
    class PumpOf : public EventPump {
    public:
        explicit PumpOf(ScriptedPump &pump) : m_pump(pump) {}
        void ProcessOnce() override { m_pump.ProcessOnce(); }
        /// The list and the boxes open real event loops.
        int NestedLoops() const override { return QThread::currentThread()->loopLevel(); }

    private:
        ScriptedPump &m_pump;
    };

    QByteArray m_oldHome;
    std::unique_ptr<SpeechLog> m_queueLog;
};
