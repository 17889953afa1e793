#include "pagefetch.h"

#include "httpclient.h"
#include "waitingread.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

/// The session of the user this program acts for; requests may run on several threads.
struct PageSessionHolder {
    QMutex mutex;
    QString token;
};

PageSessionHolder &SessionHolder() {
    static PageSessionHolder holder;
    return holder;
}

template <class Send> TPageReply Fetch(int timeOut, const Send &send) {
    THttpClient client;
    client.SetTimeOut(timeOut);
    client.HeaderInfo.Session = PageSession();
    TPageReply reply;
    try {
        send(client);
        // A body shorter than the server said was cut on the way: it is no reply, or a
        // caller could take the part for the whole (half a relay line, a missing line).
        const qint64 announced = client.ReplyValues().contentLength;
        reply.ok = announced < 0 || client.BodyBytes().size() >= announced;
        if (!reply.ok)
            reply.error = QStringLiteral("Reply cut short");
    } catch (const ESocketError &error) {
        reply.error = error.Text();
    }
    reply.body = client.Body();
    reply.status = client.StatusCode();
    reply.refusal = client.ReplyValues().refusal;
    reply.gameNews = client.ReplyValues().news == QLatin1String(WaitingRead::GameNews);
    return reply;
}

} // namespace

void SetPageSession(const QString &token) {
    PageSessionHolder &holder = SessionHolder();
    const QMutexLocker lock(&holder.mutex);
    holder.token = token;
}

QString PageSession() {
    PageSessionHolder &holder = SessionHolder();
    const QMutexLocker lock(&holder.mutex);
    return holder.token;
}

bool SessionRefused(const TPageReply &reply) {
    return reply.status == Session::NoSessionStatus &&
           reply.refusal == QLatin1String(kNoSessionRefusal);
}

TPageReply PostPage(const QString &url, const QString &data, int timeOut) {
    return Fetch(timeOut, [&](THttpClient &client) { client.Post(url, data); });
}

TPageReply GetPage(const QString &url, int timeOut) {
    return Fetch(timeOut, [&](THttpClient &client) { client.Get(url); });
}
