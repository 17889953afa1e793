#pragma once

#include "pagefetch.h"
#include "serverprocess.h"

#include <QUrl>
#include <gtest/gtest.h>

/// A real xadrez-server with news, and accounts made through its registration page as a
/// browser makes them.
class CentreAgainstServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.ErrorText(); }

    QString Site() const { return QString::fromStdString(server.Url()); }

    /// Registers an account; true when the server kept it.
    bool Register(const QString &login, const QString &name, const QString &password) {
        auto encoded = [](const QString &text) {
            return QString::fromLatin1(QUrl::toPercentEncoding(text));
        };
        const TPageReply reply =
            PostPage(Site() + "/login/log_frm.asp?act=add",
                     "txtlogin=" + encoded(login) + "&txtnome=" + encoded(name) +
                         "&txtpws=" + encoded(password) + "&txtpws2=" + encoded(password),
                     30000);
        return reply.ok && !reply.body.contains("class=\"erro\"");
    }

    /// The presence reply for a user code, as the centre's ping gets it.
    QString Ping(int code) {
        return PostPage(Site() + "/xadrez/logs.asp",
                        QStringLiteral("txtcod=%1&act=ping&").arg(code), 30000)
            .body;
    }

    ServerProcess server{"Bem-vindo ao xadrez!\nBoas partidas.\n"};
};
