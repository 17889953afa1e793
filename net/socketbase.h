#pragma once

#include "fifobuffer.h"
#include "socketerror.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <exception>
#include <functional>

class QEventLoop;

/// A TCP connection whose operations block the calling thread while keeping the application's
/// event loop running: timers, keys and window events are handled during every wait, and such
/// a handler may use another socket object or call `Cancel` on this one. Each wait ends on
/// data, a close by the peer, the inactivity time-out or a cancel. Failures are thrown as
/// `ESocketError` (or `ESocketAbort` for a read or send cut off); nothing is thrown from inside
/// a Qt event handler.
class TSocketBase : public QObject {
    Q_OBJECT
public:
    /// A socket with no connection yet; the owner, when given, frees it.
    explicit TSocketBase(QObject *owner = nullptr);
    /// Cancels a wait in progress and closes the connection.
    ~TSocketBase() override;

    /// Host name or dotted address of the peer.
    QString Host() const { return m_host; }
    void SetHost(const QString &host) { m_host = host; }
    /// Port of the peer.
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    /// Inactivity limit of every wait in milliseconds; 0 waits without limit.
    int TimeOut() const { return m_timeOut; }
    void SetTimeOut(int milliseconds) { m_timeOut = milliseconds; }
    /// Status texts of this level or below reach `OnStatus`.
    int ReportLevel() const { return m_reportLevel; }
    void SetReportLevel(int level) { m_reportLevel = level; }
    /// When set, connections go to this host on `ProxyPort` instead of `Host` and `Port`.
    QString Proxy() const { return m_proxy; }
    void SetProxy(const QString &host) { m_proxy = host; }
    int ProxyPort() const { return m_proxyPort; }
    void SetProxyPort(int port) { m_proxyPort = port; }

    /// Looks the host up when it is a name, then connects. Throws "Already connected",
    /// "Host Lookup Timed Out", "Host Lookup Canceled", "Null Remote Address",
    /// "Connection Timed out", "Connection Canceled" or "Connection Failed".
    void Connect();
    /// Closes the connection at once; bytes already received stay readable. Called from a
    /// handler during a wait of this object, it also cancels that wait.
    void Disconnect();
    /// Whether a connection is open.
    bool IsConnected() const { return m_connected; }
    /// Whether the peer has closed the connection since the last `Connect`.
    bool PeerClosed() const { return m_peerClosed; }

    /// Sends the bytes and waits until they have left; "Socket send aborted" on a cancel or
    /// time-out.
    void Write(const QByteArray &bytes);
    /// Sends the bytes followed by CR LF.
    void Writeln(const QByteArray &bytes);
    /// Waits for a line ending in LF and returns it with its line end. Once the peer has
    /// closed, returns what is left without a line end (empty when nothing is). "Socket readln
    /// aborted" on a cancel or time-out.
    QByteArray ReadLn();
    /// Waits until `count` bytes are received and returns them; 0 returns whatever is
    /// received. "Timed out waiting for response" or "Wait for response Cancelled".
    QByteArray Read(qsizetype count);
    /// Collects every byte until the peer closes the connection. "Socket capture aborted" on
    /// a cancel or time-out.
    QByteArray CaptureString();
    /// Ends the wait in progress on this object; the waiting call throws. Does nothing when
    /// no wait is in progress.
    void Cancel();

    /// The last status text reported.
    QString LastStatus() const { return m_lastStatus; }

    /// Events, all optional, called on the thread of the socket with the socket first.
    std::function<void(TSocketBase &)> OnConnect;
    std::function<void(TSocketBase &)> OnDisconnect;
    /// Called before "Connection Failed" is thrown.
    std::function<void(TSocketBase &)> OnConnectionFailed;
    /// Called when a host name gives no address; returning true after `SetHost` (or
    /// `SetProxy`) looks the new name up, once.
    std::function<bool(TSocketBase &)> OnInvalidHost;
    std::function<void(TSocketBase &, const QHostAddress &)> OnHostResolved;
    std::function<void(TSocketBase &, const QString &)> OnStatus;
    /// Called after received bytes were added to the input.
    std::function<void(TSocketBase &)> DataArrival;

protected:
    /// Waits until at least `count` bytes are received, leaving them in the input. A close
    /// by the peer does not end this wait: only the bytes, the time-out or a cancel do.
    void WaitForBytes(qsizetype count);
    /// Waits until at least `count` bytes are received or the peer has closed; true when the
    /// bytes are there. The time-out or a cancel ends it as WaitForBytes.
    bool WaitForBytesOrClose(qsizetype count);
    /// The received bytes not read yet.
    TFifoBuffer &Input() { return m_input; }
    /// Appends every byte up to the peer's close to `out`, piece by piece, so that `out` keeps
    /// what arrived when the collection is aborted. `onPiece` runs after each piece.
    void CaptureInto(QByteArray &out, const std::function<void()> &onPiece = {});
    /// Throws "Operation now in progress" (10036) when an operation of this object is
    /// waiting: a handler running inside that wait must not start another one on it.
    void RefuseOverlap() const;
    /// Records a status text and passes it to `OnStatus` when its level is reported.
    void Status(const QString &text, int level);

private:
    enum class WaitEnd { Done, TimedOut, Cancelled, Failed };

    WaitEnd Wait(const std::function<bool()> &done, const char *cancelText);
    template <class Error>
    void EndWait(WaitEnd end, const char *timeOutText, const char *cancelText);
    [[noreturn]] void ThrowFailure();
    QHostAddress Resolve(QString host);
    QHostAddress LookUp(const QString &host);
    void Notify(const std::function<void(TSocketBase &)> &handler);
    void Wake();

    void ReceiveAvailable();
    void ConnectionMade();
    void PeerHasClosed();
    void SocketFailed(QAbstractSocket::SocketError error);

    QString m_host;
    int m_port = 0;
    int m_timeOut = 0;
    int m_reportLevel = 1;
    QString m_proxy;
    int m_proxyPort = 8080;

    QTcpSocket m_socket;
    TFifoBuffer m_input;
    QTimer m_inactivity;
    QEventLoop *m_wait = nullptr;

    bool m_connecting = false;
    bool m_connected = false;
    bool m_peerClosed = false;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_lookupDone = false;
    int m_lookupId = -1;
    QHostAddress m_lookupAddress;
    int m_connectError = 0;
    int m_socketError = 0;
    std::exception_ptr m_handlerError;
    QString m_lastStatus;
};
