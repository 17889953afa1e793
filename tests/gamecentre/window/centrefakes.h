#pragma once

#include "centrerecord.h"
#include "centreservices.h"
#include "frmlog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

class RecordingCentreSpeaker : public Speaker {
public:
    explicit RecordingCentreSpeaker(CentreRecord &record) : m_record(record) {}
    void Say(const QString &clips, bool) override {
        m_record.said.append("say " + clips);
        m_record.sounding = m_record.clipsLast;
    }
    void SayNow(const QString &clip) override {
        m_record.said.append("now " + clip);
        m_record.sounding = m_record.clipsLast;
    }
    void SayText(const QString &text) override { m_record.said.append("text " + text); }
    bool Sounding() const override { return m_record.sounding; }

private:
    CentreRecord &m_record;
};

class ScriptedCentreDialogs : public CentreDialogs {
public:
    explicit ScriptedCentreDialogs(CentreRecord &record) : m_record(record) {}
    void Inform(QWidget *, const QString &caption, const QString &text) override {
        m_record.shown.append(caption + ": " + text);
    }
    bool Ask(QWidget *, const QString &caption, const QString &text) override {
        m_record.shown.append(caption + ": " + text);
        if (m_record.answers.empty())
            return false;
        const bool answer = m_record.answers.front();
        m_record.answers.pop_front();
        return answer;
    }
    int Choose(QWidget *, const QString &caption, const QStringList &items, int current,
               const std::function<void(const QString &)> &) override {
        m_record.lists.append(caption + ": " + items.join(" | ") + " [" + items.value(current) +
                              "]");
        if (m_record.choices.empty())
            return current;
        const int answer = m_record.choices.front();
        m_record.choices.pop_front();
        return answer;
    }
    std::optional<QString> AskText(QWidget *, const QString &caption, const QString &label,
                                   bool secret = false) override {
        m_record.shown.append(caption + ": " + label + (secret ? " (senha)" : ""));
        if (m_record.typed.empty())
            return std::nullopt;
        const QString answer = m_record.typed.front();
        m_record.typed.pop_front();
        return answer;
    }

private:
    CentreRecord &m_record;
};

class RecordedSettings : public SettingsStore {
public:
    explicit RecordedSettings(CentreRecord &record) : m_record(record) {}
    QString Value(const QString &name) const override { return m_record.settings.value(name); }
    void SetValue(const QString &name, const QString &value) override {
        m_record.settings[name] = value;
    }

private:
    CentreRecord &m_record;
};

/// Services that record into `record`, for a site at `siteUrl`; the presence cycle posts
/// for real (noting each body) unless `poster` is given.
inline CentreServices RecordingServices(CentreRecord &record, const QString &siteUrl,
                                        TKTLogin::Poster poster = {}) {
    CentreServices services;
    services.speaker = std::make_unique<RecordingCentreSpeaker>(record);
    services.dialogs = std::make_unique<ScriptedCentreDialogs>(record);
    services.browser = std::make_unique<RecordingBrowser>(record);
    services.launcher = std::make_unique<RecordingLauncher>(record);
    services.pingTimer = std::make_unique<HandTimer>(record);
    services.settings = std::make_unique<RecordedSettings>(record);
    services.siteUrl = siteUrl;
    services.poster = [&record, poster](const QString &url, const QString &body, int timeOut) {
        record.posts.append(body);
        return poster ? poster(url, body, timeOut) : PostPage(url, body, timeOut);
    };
    return services;
}

/// Acts on the next login dialog once it is shown (for Execute, which waits in exec).
inline void WhenLoginShows(std::function<void(Tfrmlog &)> act) {
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *form = qobject_cast<Tfrmlog *>(QApplication::activeModalWidget());
        if (!form)
            return;
        poll->stop();
        poll->deleteLater();
        act(*form);
    });
    poll->start();
}

/// Types a login and password into the dialog and presses ENTRAR.
inline void EnterLogin(Tfrmlog &form, const QString &login, const QString &password) {
    form.txtlogin->setText(login);
    form.txtpass->setText(password);
    form.cmdok->click();
}
