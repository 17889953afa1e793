#include "pagefetch.h"

#include "httpclient.h"

namespace {

template <class Send> TPageReply Fetch(int timeOut, const Send &send) {
    THttpClient client;
    client.SetTimeOut(timeOut);
    TPageReply reply;
    try {
        send(client);
        reply.ok = true;
    } catch (const ESocketError &error) {
        reply.error = error.Text();
    }
    reply.body = client.Body();
    reply.status = client.StatusCode();
    return reply;
}

} // namespace

TPageReply PostPage(const QString &url, const QString &data, int timeOut) {
    return Fetch(timeOut, [&](THttpClient &client) { client.Post(url, data); });
}

TPageReply GetPage(const QString &url, int timeOut) {
    return Fetch(timeOut, [&](THttpClient &client) { client.Get(url); });
}
