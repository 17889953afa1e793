#include "programcentre.h"

#include "ktlogin.h"
#include "pagefetch.h"
#include "programspeech.h"
#include "qtticker.h"
#include "serverhosts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

void QtCentreDialogs::Inform(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtCentreDialogs::Ask(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QAbstractButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Não"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

bool DesktopBrowser::Open(const QString &url) {
    return QDesktopServices::openUrl(QUrl(url));
}

QString ProcessGameLauncher::GameProgram() {
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ktchess")));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("ktchess"));
}

bool ProcessGameLauncher::Launch(const QStringList &parameters) {
    const QString program = GameProgram();
    if (program.isEmpty())
        return false;
    QProcess game;
    game.setProgram(program);
    game.setArguments(parameters);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSessionVariable));
    if (const QString session = PageSession(); !session.isEmpty())
        environment.insert(QString::fromLatin1(kSessionVariable), session);
    game.setProcessEnvironment(environment);
    return game.startDetached();
}

int PingIntervalMs(const QString &setting) {
    bool ok = false;
    const int value = setting.toInt(&ok);
    return ok && value > 0 ? value : TKTLogin::kPingIntervalMs;
}

CentreServices ProgramCentreServices() {
    CentreServices services;
    services.speaker = CreateCentreSpeaker();
    services.dialogs = std::make_unique<QtCentreDialogs>();
    services.browser = std::make_unique<DesktopBrowser>();
    services.launcher = std::make_unique<ProcessGameLauncher>();
    services.pingTimer =
        std::make_unique<QtTicker>(PingIntervalMs(qEnvironmentVariable("ZIDODI_PING_MS")));
    const QtServerSettingsStore store;
    const ServerHosts hosts(store);
    if (!hosts.Problems().isEmpty())
        qWarning("%s", qPrintable(hosts.Problems()));
    services.siteUrl = hosts.SiteUrl();
    return services;
}
