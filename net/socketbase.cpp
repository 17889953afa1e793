#include "socketbase.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QPointer>
#include <cassert>

namespace {

constexpr int kInProgress = 10036;
constexpr int kNotConnected = 10057;
constexpr int kBadAddress = 10049;

// Host-name results list IPv6 addresses first on many systems while servers often listen on
// IPv4 only; the first IPv4 address is taken when there is one.
QHostAddress FirstAddress(const QList<QHostAddress> &addresses) {
    for (const QHostAddress &address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

} // namespace

TSocketBase::TSocketBase(QObject *owner) : QObject(owner) {
    m_inactivity.setSingleShot(true);
    connect(&m_inactivity, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        Wake();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &TSocketBase::ReceiveAvailable);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &TSocketBase::Wake);
    connect(&m_socket, &QTcpSocket::connected, this, &TSocketBase::ConnectionMade);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TSocketBase::PeerHasClosed);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TSocketBase::SocketFailed);
}

TSocketBase::~TSocketBase() {
    // The socket is closed by its own destructor; it must not call back into this half-
    // destroyed object while doing so.
    m_socket.disconnect(this);
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    if (m_wait)
        m_wait->quit();
}

void TSocketBase::Connect() {
    RefuseOverlap();
    if (m_connected)
        throw ESocketError(QStringLiteral("Already connected"));
    const bool viaProxy = !m_proxy.isEmpty();
    const QHostAddress address = Resolve(viaProxy ? m_proxy : m_host);
    const int port = viaProxy ? m_proxyPort : m_port;
    if (port < 1 || port > 65535)
        throw ESocketError(QStringLiteral("Connection Failed"), kBadAddress);

    m_socket.abort();
    m_input.Clear();
    m_peerClosed = false;
    m_connectError = 0;
    m_socketError = 0;
    m_connecting = true;
    m_socket.connectToHost(address, static_cast<quint16>(port));
    const WaitEnd end =
        Wait([this] { return m_connected || m_connectError != 0; }, "Connection Canceled");
    m_connecting = false;
    if (end != WaitEnd::Done)
        m_socket.abort();
    EndWait<ESocketError>(end, "Connection Timed out", "Connection Canceled");
    if (!m_connected) {
        const int code = m_connectError;
        m_socket.abort();
        if (OnConnectionFailed)
            OnConnectionFailed(*this);
        throw ESocketError(QStringLiteral("Connection Failed"), code);
    }
    Status(QStringLiteral("Connected"), 2);
}

void TSocketBase::Disconnect() {
    // Closing from a handler while an operation waits ends that operation like a cancel.
    if (m_wait)
        Cancel();
    // Cleared first: closing from this side is not the peer's close, so no OnDisconnect.
    m_connected = false;
    m_connecting = false;
    m_socket.abort();
}

void TSocketBase::Write(const QByteArray &bytes) {
    RefuseOverlap();
    if (!m_connected)
        throw ESocketError(SocketErrorText(kNotConnected), kNotConnected);
    m_socket.write(bytes);
    // A peer that closes while bytes still wait ends the send; what it answered stays readable.
    const WaitEnd end = Wait([this] { return m_socket.bytesToWrite() == 0 || m_peerClosed; },
                             "Socket send aborted");
    EndWait<ESocketAbort>(end, "Socket send aborted", "Socket send aborted");
}

void TSocketBase::Writeln(const QByteArray &bytes) {
    Write(bytes + "\r\n");
}

QByteArray TSocketBase::ReadLn() {
    RefuseOverlap();
    const WaitEnd end = Wait([this] { return m_input.IndexOf('\n') >= 0 || m_peerClosed; },
                             "Socket readln aborted");
    EndWait<ESocketAbort>(end, "Socket readln aborted", "Socket readln aborted");
    const qsizetype lineEnd = m_input.IndexOf('\n');
    return lineEnd >= 0 ? m_input.Take(lineEnd + 1) : m_input.TakeAll();
}

QByteArray TSocketBase::Read(qsizetype count) {
    WaitForBytes(count);
    return count == 0 ? m_input.TakeAll() : m_input.Take(count);
}

QByteArray TSocketBase::CaptureString() {
    QByteArray captured;
    CaptureInto(captured);
    return captured;
}

void TSocketBase::Cancel() {
    m_cancelled = true;
    Wake();
}

void TSocketBase::WaitForBytes(qsizetype count) {
    RefuseOverlap();
    const WaitEnd end =
        Wait([this, count] { return m_input.Size() >= count; }, "Wait for response Cancelled");
    EndWait<ESocketAbort>(end, "Timed out waiting for response", "Wait for response Cancelled");
}

bool TSocketBase::WaitForBytesOrClose(qsizetype count) {
    RefuseOverlap();
    const WaitEnd end = Wait([this, count] { return m_input.Size() >= count || m_peerClosed; },
                             "Wait for response Cancelled");
    EndWait<ESocketAbort>(end, "Timed out waiting for response", "Wait for response Cancelled");
    return m_input.Size() >= count;
}

void TSocketBase::CaptureInto(QByteArray &out, const std::function<void()> &onPiece) {
    RefuseOverlap();
    for (;;) {
        if (m_input.Size() > 0) {
            out += m_input.TakeAll();
            if (onPiece)
                onPiece();
        }
        if (m_peerClosed)
            return;
        const WaitEnd end =
            Wait([this] { return m_input.Size() > 0 || m_peerClosed; }, "Socket capture aborted");
        EndWait<ESocketAbort>(end, "Socket capture aborted", "Socket capture aborted");
    }
}

void TSocketBase::RefuseOverlap() const {
    if (m_wait)
        throw ESocketError(SocketErrorText(kInProgress), kInProgress);
}

void TSocketBase::Status(const QString &text, int level) {
    m_lastStatus = text;
    if (level <= m_reportLevel && OnStatus)
        OnStatus(*this, text);
}

// Runs the event loop until `done` holds or the wait is ended by the time-out, a cancel, a
// socket error or an exception of an event handler. Handlers run inside this loop; one of them
// may even destroy this object: the guarded pointer notices, and the wait throws the cancel
// text at once, since no member may be used any more.
TSocketBase::WaitEnd TSocketBase::Wait(const std::function<bool()> &done, const char *cancelText) {
    assert(!m_wait && "every operation refuses to start while another one waits");
    m_cancelled = false;
    m_timedOut = false;
    QPointer<TSocketBase> alive(this);
    QEventLoop loop;
    m_wait = &loop;
    if (m_timeOut > 0)
        m_inactivity.start(m_timeOut);
    // A cancel wins over everything; what the wait is for wins over an error or the time-out
    // that came with it.
    WaitEnd end = WaitEnd::Done;
    for (;;) {
        if (m_cancelled)
            end = WaitEnd::Cancelled;
        else if (done())
            break;
        else if (m_handlerError || m_socketError != 0)
            end = WaitEnd::Failed;
        else if (m_timedOut)
            end = WaitEnd::TimedOut;
        if (end != WaitEnd::Done)
            break;
        // A program that is quitting runs no more event loops: exec returns at once, and
        // waiting on would spin for ever, so the wait ends as cancelled.
        const bool quitting = loop.exec() != 0;
        if (!alive)
            throw ESocketAbort(QString::fromLatin1(cancelText));
        if (quitting) {
            end = WaitEnd::Cancelled;
            break;
        }
    }
    m_wait = nullptr;
    m_inactivity.stop();
    return end;
}

template <class Error>
void TSocketBase::EndWait(WaitEnd end, const char *timeOutText, const char *cancelText) {
    switch (end) {
    case WaitEnd::Done:
        return;
    case WaitEnd::TimedOut:
        throw Error(QString::fromLatin1(timeOutText));
    case WaitEnd::Cancelled:
        throw Error(QString::fromLatin1(cancelText));
    case WaitEnd::Failed:
        ThrowFailure();
    }
}

void TSocketBase::ThrowFailure() {
    if (m_handlerError) {
        const std::exception_ptr error = m_handlerError;
        m_handlerError = nullptr;
        std::rethrow_exception(error);
    }
    const int code = m_socketError;
    m_socketError = 0;
    Disconnect();
    throw ESocketError(SocketErrorText(code), code);
}

QHostAddress TSocketBase::Resolve(QString host) {
    bool retried = false;
    for (;;) {
        QHostAddress address;
        if (address.setAddress(host))
            return address;
        address = LookUp(host);
        if (!address.isNull()) {
            if (OnHostResolved)
                OnHostResolved(*this, address);
            return address;
        }
        if (retried || !OnInvalidHost || !OnInvalidHost(*this))
            throw ESocketError(QStringLiteral("Null Remote Address"));
        retried = true;
        host = m_proxy.isEmpty() ? m_host : m_proxy;
    }
}

QHostAddress TSocketBase::LookUp(const QString &host) {
    m_lookupDone = false;
    m_lookupAddress.clear();
    m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) {
        m_lookupDone = true;
        m_lookupId = -1;
        if (info.error() == QHostInfo::NoError)
            m_lookupAddress = FirstAddress(info.addresses());
        Wake();
    });
    const WaitEnd end = Wait([this] { return m_lookupDone; }, "Host Lookup Canceled");
    if (!m_lookupDone) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    EndWait<ESocketError>(end, "Host Lookup Timed Out", "Host Lookup Canceled");
    return m_lookupAddress;
}

// An exception must not leave a Qt event handler: one thrown by an event callback is kept
// and thrown again by the wait in progress.
void TSocketBase::Notify(const std::function<void(TSocketBase &)> &handler) {
    if (!handler)
        return;
    try {
        handler(*this);
    } catch (...) {
        if (!m_handlerError)
            m_handlerError = std::current_exception();
        Wake();
    }
}

void TSocketBase::Wake() {
    if (m_wait)
        m_wait->quit();
}

void TSocketBase::ReceiveAvailable() {
    const QByteArray bytes = m_socket.readAll();
    if (bytes.isEmpty())
        return;
    m_input.Append(bytes);
    if (m_wait && m_timeOut > 0)
        m_inactivity.start(m_timeOut);
    Wake();
    Notify(DataArrival);
}

void TSocketBase::ConnectionMade() {
    m_connected = true;
    Wake();
    Notify(OnConnect);
}

void TSocketBase::PeerHasClosed() {
    if (m_socket.isReadable())
        ReceiveAvailable();
    const bool wasConnected = m_connected;
    m_connected = false;
    m_peerClosed = true;
    Wake();
    if (wasConnected)
        Notify(OnDisconnect);
}

void TSocketBase::SocketFailed(QAbstractSocket::SocketError error) {
    const int code = SocketErrorCode(error);
    if (m_connecting && !m_connected)
        m_connectError = code;
    else if (error != QAbstractSocket::RemoteHostClosedError && m_connected)
        m_socketError = code;
    Wake();
}
