#include "urlparts.h"

#include <gtest/gtest.h>

TEST(UrlParts, SplitsEveryPart) {
    struct Case {
        const char *url;
        const char *scheme, *user, *password, *host, *port, *path, *file, *parameters, *query,
            *fragment;
    } cases[] = {
        {"http://127.0.0.1:8080/xadrez/login.asp", "http", "", "", "127.0.0.1", "8080", "/xadrez/",
         "login.asp", "", "", ""},
        {"http://site.com.br/login/log_frm.asp?act=add", "http", "", "", "site.com.br", "",
         "/login/", "log_frm.asp", "", "?act=add", ""},
        {"HTTP://ana:s3nha@host:81/a/b;tipo=x?q=1#topo", "HTTP", "ana", "s3nha", "host", "81",
         "/a/b", "", ";tipo=x", "?q=1", "#topo"},
        {"http://host", "http", "", "", "host", "", "/", "", "", "", ""},
        {"http://host?x=1", "http", "", "", "host", "", "/", "", "", "?x=1", ""},
        {"http://[::1]:8080/p.asp", "http", "", "", "::1", "8080", "/", "p.asp", "", "", ""},
        {"/xadrez/gameid.html", "http", "", "", "", "", "/xadrez/", "gameid.html", "", "", ""},
        {"ftp://a.b/dir.v2/arquivo", "ftp", "", "", "a.b", "", "/dir.v2/", "arquivo", "", "", ""},
        {"", "http", "", "", "", "", "/", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const TUrlParts parts = SplitUrl(c.url);
        EXPECT_EQ(parts.scheme, c.scheme) << c.url;
        EXPECT_EQ(parts.user, c.user) << c.url;
        EXPECT_EQ(parts.password, c.password) << c.url;
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_EQ(parts.path, c.path) << c.url;
        EXPECT_EQ(parts.file, c.file) << c.url;
        EXPECT_EQ(parts.parameters, c.parameters) << c.url;
        EXPECT_EQ(parts.query, c.query) << c.url;
        EXPECT_EQ(parts.fragment, c.fragment) << c.url;
    }
}

TEST(UrlParts, ConnectsToTheWrittenPortElseTheSchemePort) {
    const std::pair<const char *, int> cases[] = {
        {"http://h:8080/", 8080}, {"http://h/", 80},          {"https://h/", 443},
        {"FTP://h/", 21},         {"whois++://h/", 63},       {"gopher://h/", 70},
        {"foo://h/", 80},         {"http://h:0/", 80},        {"http://h:65536/", 80},
        {"http://h:80a/", 80},    {"http://h:65535/", 65535},
    };
    for (auto [url, port] : cases)
        EXPECT_EQ(ConnectionPort(SplitUrl(url)), port) << url;
}

TEST(UrlParts, TargetTurnsBlanksIntoPlus) {
    EXPECT_EQ(RequestTarget(SplitUrl("http://h:1/a b/c d.asp?x=um dois#f g")),
              "/a+b/c+d.asp?x=um+dois#f+g");
}

TEST(UrlParts, RedirectsAreCompleteRootedOrRelative) {
    const TUrlParts current = SplitUrl("http://h:8080/xadrez/login.asp?x=1");
    const std::pair<const char *, const char *> cases[] = {
        {"http://outro/p.asp", "http://outro/p.asp"},
        {"/raiz/p.asp", "http://h:8080/raiz/p.asp"},
        {"p.asp?y=2", "http://h:8080/xadrez/p.asp?y=2"},
    };
    for (auto [location, url] : cases)
        EXPECT_EQ(RedirectUrl(current, location), url) << location;
    EXPECT_EQ(RedirectUrl(SplitUrl("http://h/xadrez"), "p.asp"), "http://h/p.asp");
    EXPECT_EQ(RedirectUrl(SplitUrl("http://[::1]:81/a/"), "b"), "http://[::1]:81/a/b");
}
