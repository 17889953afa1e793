#pragma once

#include "centreplatform.h"
#include "handticker.h"
#include "recordingspeaker.h"
#include "scripteddialogs.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

/// Everything the centre did through its services, and the answers it gets.
struct CentreRecord {
    SpeechRecord speech;             ///< what the centre said
    DialogScript dialogs;            ///< the questions asked, the boxes shown and their answers
    QStringList opened;              ///< URLs given to the browser
    QList<QStringList> launches;     ///< parameters of every game window started
    bool launchWorks = true;         ///< whether the game window program is found
    int onlineWindowsOpen = 0;       ///< windows of games on line started and not closed
    QList<int> gameWindowsOpen;      ///< their games' numbers
    QList<bool> timerSwitches;       ///< the ping timer's switches
    std::function<void()> tick;      ///< fires the ping timer by hand
    QStringList posts;               ///< bodies of the presence cycle's requests
    QMap<QString, QString> settings; ///< the player's settings
};

class RecordingBrowser : public BrowserOpener {
public:
    explicit RecordingBrowser(CentreRecord &record) : m_record(record) {}
    bool Open(const QString &url) override {
        m_record.opened.append(url);
        return true;
    }

private:
    CentreRecord &m_record;
};

class RecordingLauncher : public GameLauncher {
public:
    explicit RecordingLauncher(CentreRecord &record) : m_record(record) {}
    bool Launch(const QStringList &parameters, bool online) override {
        if (!m_record.launchWorks)
            return false;
        m_record.launches.append(parameters);
        m_record.onlineWindowsOpen += online ? 1 : 0;
        if (online)
            m_record.gameWindowsOpen.append(parameters.value(1).toInt());
        return true;
    }
    bool OnlineGameRunning() override { return m_record.onlineWindowsOpen > 0; }
    bool GameWindowRunning(int game) override { return m_record.gameWindowsOpen.contains(game); }

private:
    CentreRecord &m_record;
};

/// The ping timer: its switches go to the record, whose `tick` fires it.
inline std::unique_ptr<HandTicker> RecordedTimer(CentreRecord &record) {
    auto timer = std::make_unique<HandTicker>(record.timerSwitches);
    record.tick = [ticker = timer.get()] { ticker->Fire(); };
    return timer;
}
