#pragma once

#include "centreplatform.h"
#include "ticker.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <deque>
#include <functional>

/// Everything the centre did through its services, and the answers it gets.
struct CentreRecord {
    QStringList said;            ///< "now X", "say X" and "text X" in order
    QStringList shown;           ///< "caption: text" of every box
    std::deque<bool> answers;    ///< answers to Yes/No boxes (No when empty)
    QStringList opened;          ///< URLs given to the browser
    QList<QStringList> launches; ///< parameters of every game window started
    bool launchWorks = true;     ///< whether the game window program is found
    int onlineWindowsOpen = 0;   ///< windows of games on line started and not closed
    QList<bool> timerSwitches;   ///< the ping timer's switches
    std::function<void()> tick;  ///< fires the ping timer by hand
    QStringList posts;           ///< bodies of the presence cycle's requests
    /// answers to the lists to choose from: an index, or -1 for Escape; the list's current
    /// item (Enter at once) when empty
    std::deque<int> choices;
    QStringList lists;               ///< "caption: item | item [current]" of every list shown
    std::deque<QString> typed;       ///< answers to the text fields (Escape when empty)
    QMap<QString, QString> settings; ///< the player's settings
    bool clipsLast = false;          ///< a clip said keeps sounding until the test ends it
    bool sounding = false;           ///< a clip sounds now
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
        return true;
    }
    bool OnlineGameRunning() override { return m_record.onlineWindowsOpen > 0; }

private:
    CentreRecord &m_record;
};

class HandTimer : public Ticker {
public:
    explicit HandTimer(CentreRecord &record) : m_record(record) {
        m_record.tick = [this] { OnTick(); };
    }
    ~HandTimer() override { m_record.tick = nullptr; }
    void SetEnabled(bool enabled) override { m_record.timerSwitches.append(enabled); }

private:
    CentreRecord &m_record;
};
