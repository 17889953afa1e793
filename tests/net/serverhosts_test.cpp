/*
 * Tests ServerHosts, which takes the site and game base URLs from an environment variable, else a
 * setting, else the loopback default, and keeps a text for each rejected value. Env turns a map
 * into the Environment lookup so no process variable is involved, and MapSettings supplies the
 * stored settings.
 */
#include "mapsettings.h"
#include "serverhosts.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

ServerHosts::Environment Env(QMap<QString, QString> variables) {
    // A name missing from the map gives an empty QString, as an unset variable would.
    return [variables](const char *name) { return variables.value(QString::fromLatin1(name)); };
}

} // namespace

TEST(ServerHosts, EnvironmentThenSettingThenDefault) {
    struct Case {
        const char *variable, *setting, *url;
        // Whether a Problems text is expected for this case.
        bool problem;
    } cases[] = {
        {"", "", "http://127.0.0.1:8080", false},
        {"", "http://jogo.example:81/", "http://jogo.example:81", false},
        {"http://10.0.0.2:9000", "http://jogo.example", "http://10.0.0.2:9000", false},
        {" http://10.0.0.2/base// ", "", "http://10.0.0.2/base", false},
        {"https://10.0.0.2", "http://jogo.example", "http://jogo.example", true},
        {"10.0.0.2:8080", "", "http://127.0.0.1:8080", true},
        {"http://:8080", "", "http://127.0.0.1:8080", true},
        {"http://h:99999", "", "http://127.0.0.1:8080", true},
        {"http://h:80a", "", "http://127.0.0.1:8080", true},
        {"http://h/a b", "", "http://127.0.0.1:8080", true},
        {"http://h/?x", "", "http://127.0.0.1:8080", true},
    };
    for (const Case &c : cases) {
        MapSettings store;
        store.values["site"] = c.setting;
        const ServerHosts hosts(store, Env({{"ZIDODI_SITE_URL", c.variable}}));
        EXPECT_EQ(hosts.SiteUrl(), c.url) << c.variable << " | " << c.setting;
        // The site variable and setting leave the game URL at its default.
        EXPECT_EQ(hosts.GameUrl(), "http://127.0.0.1:8080");
        EXPECT_EQ(hosts.Problems().isEmpty(), !c.problem) << c.variable << " | " << c.setting;
    }
}

// The game URL comes from its own setting and variable, while site pages stay on the default.
TEST(ServerHosts, GameHostHasItsOwnVariableAndSetting) {
    MapSettings store;
    store.values["jogo"] = "http://jogo.example";
    const ServerHosts fromSetting(store, Env({}));
    EXPECT_EQ(fromSetting.GamePage("/xadrez/chgetlance.asp"),
              "http://jogo.example/xadrez/chgetlance.asp");
    EXPECT_EQ(fromSetting.SitePage("/xadrez/login.asp"), "http://127.0.0.1:8080/xadrez/login.asp");

    const ServerHosts fromVariable(store, Env({{"ZIDODI_GAME_URL", "http://127.0.0.1:9123"}}));
    EXPECT_EQ(fromVariable.GameUrl(), "http://127.0.0.1:9123");
}

TEST(ServerHosts, ProcessEnvironmentIsReadByDefault) {
    qputenv("ZIDODI_SITE_URL", "http://127.0.0.1:9999");
    MapSettings store;
    // Without an Environment the process environment is read during construction, so unsetting the
    // variable afterwards leaves the result unchanged.
    const ServerHosts hosts(store);
    qunsetenv("ZIDODI_SITE_URL");
    EXPECT_EQ(hosts.SiteUrl(), "http://127.0.0.1:9999");
}

TEST(ServerHosts, ProblemTextsNameTheSourceAndTheValue) {
    MapSettings store;
    store.values["site"] = "ftp://x";
    const ServerHosts hosts(store, Env({}));
    // One line per problem, giving the setting's group and key, the value in quotes and why it was
    // refused.
    EXPECT_EQ(hosts.Problems(), "setting servidor/site ignored: \"ftp://x\" not an http:// URL\n");
}
