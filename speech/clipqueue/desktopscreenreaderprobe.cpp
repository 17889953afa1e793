#include "desktopscreenreaderprobe.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>

namespace {

/// The buses answer at once when they run; a session without them should not hold the
/// window's start for long.
constexpr int ReplyTimeoutMs = 500;

/// Process names of the screen readers that read through the accessibility bus.
const QStringList &ScreenReaderPrograms() {
    static const QStringList programs = {QStringLiteral("orca"), QStringLiteral("odilia")};
    return programs;
}

/// The reply's first value, or an invalid one when there is no reply in time.
QVariant Ask(QDBusConnection &bus, QDBusMessage call) {
    const QDBusMessage reply = bus.call(call, QDBus::Block, ReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

/// A property of the accessibility bus's status object.
bool StatusProperty(QDBusConnection &session, const QString &name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << name;
    return Ask(session, get).value<QDBusVariant>().variant().toBool();
}

/// The name a process runs under (the program file's name, for a script too).
QString ProcessName(uint processId) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(processId));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

/// Whether one of the programs connected to `bus` is a screen reader.
bool ScreenReaderConnected(QDBusConnection &bus) {
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return false;
    const QDBusReply<QStringList> names = daemon->registeredServiceNames();
    if (!names.isValid())
        return false;
    for (const QString &name : names.value()) {
        // Every connection has a unique name (":1.5"); well-known names repeat one of them.
        if (!name.startsWith(QLatin1Char(':')))
            continue;
        const QDBusReply<uint> processId = daemon->servicePid(name);
        if (processId.isValid() &&
            ScreenReaderPrograms().contains(ProcessName(processId.value()), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

/// The accessibility bus, when the session has one.
QString AccessibilityBusAddress(QDBusConnection &session) {
    return Ask(session, QDBusMessage::createMethodCall(
                            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")))
        .toString();
}

} // namespace

ScreenReaderSign DesktopScreenReaderProbe::Look() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return ScreenReaderSign::Absent;
    if (StatusProperty(session, QStringLiteral("ScreenReaderEnabled")))
        return ScreenReaderSign::Running;
    if (ScreenReaderConnected(session))
        return ScreenReaderSign::Running;
    bool running = false;
    if (const QString address = AccessibilityBusAddress(session); !address.isEmpty()) {
        const QString name = QStringLiteral("zidodi-screen-reader-probe");
        {
            QDBusConnection accessibility = QDBusConnection::connectToBus(address, name);
            running = accessibility.isConnected() && ScreenReaderConnected(accessibility);
        }
        QDBusConnection::disconnectFromBus(name);
    }
    if (running)
        return ScreenReaderSign::Running;
    return StatusProperty(session, QStringLiteral("IsEnabled")) ? ScreenReaderSign::Unclear
                                                                : ScreenReaderSign::Absent;
}
