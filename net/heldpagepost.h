#pragma once

#include "pagefetch.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QTcpSocket;

/// Starts a post that the server may hold (a waiting read) and calls `done` once with its
/// outcome, from the event loop; the function it returns cuts the post, and `done` is then
/// called at once with no reply. A cut asked for after `done` was called does nothing.
using HeldPoster =
    std::function<std::function<void()>(const QString &url, const QString &body, int timeOutMs,
                                        std::function<void(const TPageReply &reply)> done)>;

/// One form post that does not block its caller: the request goes out as THttpClient sends it
/// (HTTP/1.0, the session header, the body unescaped) and the reply is read, to the server's
/// close, while the event loop runs on. A waiting read is held by the server for many seconds;
/// a blocking request would bury under its wait every handler that ran while it waited (a key,
/// a spoken move), so those reads are made this way. No redirect is followed: the pages held
/// never redirect.
class THeldPagePost : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const TPageReply &reply)>;

    explicit THeldPagePost(QObject *parent = nullptr);
    /// Drops a post under way without calling its `done`: its owner is going away.
    ~THeldPagePost() override;

    /// Posts `data` to `url`. `timeOutMs` limits each wait for the server (to connect, between
    /// two pieces of the reply); 0 waits without limit. A post under way is cut first.
    void Start(const QString &url, const QString &data, int timeOutMs, Done done);
    /// Ends the post under way at once, calling its `done` with no reply ("cut").
    void Cut();
    /// Whether a post is under way.
    bool Active() const { return m_socket != nullptr; }

    /// The error text of a post cut by its owner.
    static constexpr const char *CutText = "Wait for response Cancelled";

private:
    void Received();
    void Closed();
    void Failed(const QString &error);
    /// Ends the post and hands `reply` to its `done`.
    void Finish(TPageReply reply);
    /// The reply read from everything the server sent before it closed.
    TPageReply ReplyOfReceived() const;

    QTcpSocket *m_socket = nullptr;
    QByteArray m_request;
    QByteArray m_received;
    QTimer m_inactivity;
    Done m_done;
};

/// A HeldPoster that makes its posts through one THeldPagePost of its own, one at a time.
HeldPoster HeldPagePoster();
