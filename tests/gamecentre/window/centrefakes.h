#pragma once

#include "centrerecord.h"
#include "centreservices.h"
#include "frmlog.h"
#include "mapsettings.h"
#include "recordingspeaker.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

/// Services that record into `record`, for a site at `siteUrl`; the presence cycle posts
/// for real (noting each body) unless `poster` is given.
inline CentreServices RecordingServices(CentreRecord &record, const QString &siteUrl,
                                        TKTLogin::Poster poster = {}) {
    CentreServices services;
    services.speaker = std::make_unique<RecordingSpeaker>(record.speech);
    services.dialogs = std::make_unique<ScriptedDialogs>(record.dialogs);
    services.browser = std::make_unique<RecordingBrowser>(record);
    services.launcher = std::make_unique<RecordingLauncher>(record);
    services.pingTimer = RecordedTimer(record);
    services.settings = std::make_unique<MapSettings>(record.settings);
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
