#include "programcentre.h"

#include "currentitemnews.h"
#include "desktopscreenreaderprobe.h"
#include "ktlogin.h"
#include "pagefetch.h"
#include "programspeech.h"
#include "qtticker.h"
#include "screenreaderdetection.h"
#include "screenreaderquestion.h"
#include "secretfieldtexts.h"
#include "serverhosts.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <signal.h>

namespace {

/// Whether the process still runs. A detached window is no child of ours, so its end is
/// reaped by another process; one that has ended but is not reaped yet (a zombie) does not
/// run either.
bool ProcessRunning(qint64 processId) {
    if (processId <= 0 || ::kill(static_cast<pid_t>(processId), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows
    // the last ")".
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd < 0 || line.mid(nameEnd + 2, 1) != "Z";
}

} // namespace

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

int QtCentreDialogs::Choose(QWidget *parent, const QString &caption, const QStringList &items,
                            int current, const std::function<void(const QString &)> &heard) {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto *list = new QListWidget(&dialog);
    // The screen reader names the list by the question, then reads the current item.
    list->setAccessibleName(caption);
    list->addItems(items);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Enter on an item chooses it; Escape closes the list, as in every dialog.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    QObject::connect(list, &QListWidget::currentTextChanged, &dialog, [&heard](const QString &t) {
        if (heard)
            heard(t);
    });
    list->setCurrentRow(current);
    // The screen reader hears the item the list opens on, after its name.
    AnnounceCurrentItemOnFocus(list);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

std::optional<QString> QtCentreDialogs::AskText(QWidget *parent, const QString &caption,
                                                const QString &label, bool secret) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    if (secret) {
        dialog.setTextEchoMode(QLineEdit::Password);
        if (auto *field = dialog.findChild<QLineEdit *>()) {
            field->setMaxLength(8);
            SecretFieldTexts::Guard(field);
        }
    }
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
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

bool ProcessGameLauncher::Launch(const QStringList &parameters, bool online) {
    const QString program = m_program.isEmpty() ? GameProgram() : m_program;
    if (program.isEmpty())
        return false;
    QProcess game;
    game.setProgram(program);
    game.setArguments(parameters);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSessionVariable));
    if (const QString session = PageSession(); online && !session.isEmpty())
        environment.insert(QString::fromLatin1(kSessionVariable), session);
    game.setProcessEnvironment(environment);
    qint64 processId = 0;
    if (!game.startDetached(&processId))
        return false;
    if (online)
        m_onlineGames.append(processId);
    return true;
}

bool ProcessGameLauncher::OnlineGameRunning() {
    m_onlineGames.removeIf([](qint64 processId) { return !ProcessRunning(processId); });
    return !m_onlineGames.isEmpty();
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
    services.settings = std::make_unique<QtSettingsStore>();
    QtSettingsStore settings;
    DesktopScreenReaderProbe probe;
    Speaker &speaker = *services.speaker;
    services.screenReaderRunning =
        ScreenReaderDetection(settings, probe, [&speaker] {
            return AskScreenReaderQuestion(
                [&speaker](const QString &text) { speaker.SayText(text); });
        }).ScreenReaderRunning();
    return services;
}
