/*
 * Tests BuildRequestHead on its own. Each case fills a TRequestHeadInput whose parts come from
 * SplitUrl, then compares the exact head bytes, which stop before the blank line that ends a
 * request head.
 */
#include "requesthead.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kAccept = "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
                           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, "
                           "application/postscript\r\n";

// The Get cases pass a negative postLength, and that head gets no Content-Length line.
TRequestHeadInput Input(const char *method, const QString &url, qsizetype postLength) {
    TRequestHeadInput input;
    input.method = method;
    input.url = url;
    input.parts = SplitUrl(url);
    input.postLength = postLength;
    return input;
}

} // namespace

TEST(RequestHead, PostCarriesContentTypeAndLength) {
    EXPECT_EQ(BuildRequestHead(Input("POST", "http://h:8080/xadrez/login.asp", 27)),
              "POST /xadrez/login.asp HTTP/1.0\r\nHost: h\r\n" + kAccept +
                  "Content-type: application/x-www-form-urlencoded\r\nContent-Length: 27\r\n");
}

TEST(RequestHead, GetCarriesContentTypeButNoLength) {
    EXPECT_EQ(BuildRequestHead(Input("GET", "http://h/xadrez/gameid.html?a b", -1)),
              "GET /xadrez/gameid.html?a+b HTTP/1.0\r\nHost: h\r\n" + kAccept +
                  "Content-type: application/x-www-form-urlencoded\r\n");
}

// Through a proxy, the request line carries the full URL and a Proxy-Connection line comes before
// Host. The optional lines follow Accept in a fixed order: Cookie, Referer, Authorization,
// Proxy-Authorization, then the session line. A proxy user with no password still gets a
// Proxy-Authorization line.
TEST(RequestHead, ProxyCookieRefererAndCredentials) {
    TRequestHeadInput input = Input("GET", "http://h/a b.asp", -1);
    input.viaProxy = true;
    input.info.Cookie = "sessao=42";
    input.info.Referer = "http://h/";
    input.info.UserId = "ana";
    input.info.Password = "xy";
    input.info.ProxyUserId = "p";
    input.info.Session = "0a1b";
    EXPECT_EQ(BuildRequestHead(input),
              "GET http://h/a+b.asp HTTP/1.0\r\nProxy-Connection: Keep-Alive\r\nHost: h\r\n" +
                  kAccept +
                  "Cookie: sessao=42\r\nReferer: http://h/\r\n"
                  "Authorization: Basic YW5hOnh5\r\nProxy-Authorization: Basic cDo=\r\n"
                  "X-Zidodi-Sessao: 0a1b\r\n"
                  "Content-type: application/x-www-form-urlencoded\r\n");
}

// CR and LF are removed from the target and from header values, so the text after them stays on
// the same line instead of starting a new header; the blank in the target still becomes '+'.
TEST(RequestHead, LineBreaksInValuesNeverReachTheRequest) {
    TRequestHeadInput input = Input("GET", "http://h/a\r\nX-Injected: 1", -1);
    input.info.Cookie = "c=1\r\nX-Other: 2";
    const QByteArray head = BuildRequestHead(input);
    EXPECT_TRUE(head.startsWith("GET /aX-Injected:+1 HTTP/1.0\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("Cookie: c=1X-Other: 2\r\n")) << head.constData();
}
