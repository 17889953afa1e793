// The registration page in a real browser (headless Chromium), used from the keyboard and
// read as a screen reader reads it.

#include "rawhttp.h"
#include "serverprocess.h"
#include "webdriver.h"

#include <gtest/gtest.h>

namespace {

/// WebDriver's Enter key.
const QString Enter = QString(QChar(0xE007));

} // namespace

class RegistrationBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WebDriver::Available())
            GTEST_SKIP() << "chromium or chromedriver is not installed";
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        ASSERT_TRUE(browser.Start()) << browser.ErrorText();
        ASSERT_TRUE(browser.Open(server.Url() + "/login/log_frm.asp?act=add"));
    }

    ServerProcess server;
    WebDriver browser;
};

TEST_F(RegistrationBrowserTest, EveryFieldHasASpokenLabelAndTheLoginDialogsLimits) {
    EXPECT_EQ(browser.Title(), "Cadastro de jogador - Zidodi Xadrez");
    struct Field {
        const char *selector;
        const char *name;
        const char *role;
        int maxLength;
    } fields[] = {
        {"#txtlogin", "Login", "textbox", 10},
        {"#txtnome", "Nome", "textbox", 30},
        {"#txtpws", "Senha", "textbox", 8},
        {"#txtpws2", "Repita a senha", "textbox", 8},
    };
    for (const Field &field : fields) {
        const QString element = browser.Find(field.selector);
        ASSERT_FALSE(element.isEmpty()) << field.selector;
        EXPECT_EQ(browser.AccessibleName(element), field.name) << field.selector;
        EXPECT_EQ(browser.AccessibleRole(element), field.role) << field.selector;
        // Typing more than the limit leaves the limit, as in the game centre's login dialog.
        browser.Type(element, QString(field.maxLength + 3, 'a'));
        EXPECT_EQ(browser.Property(element, "value").size(), field.maxLength) << field.selector;
    }
    const QString button = browser.Find("button[type=submit]");
    EXPECT_EQ(browser.AccessibleName(button), "Criar conta");
    EXPECT_EQ(browser.AccessibleRole(button), "button");
}

TEST_F(RegistrationBrowserTest, AnAccountIsMadeFromTheKeyboardAndWorksInTheGame) {
    browser.Type(browser.Find("#txtlogin"), "joão");
    browser.Type(browser.Find("#txtnome"), "João & Zé");
    browser.Type(browser.Find("#txtpws"), "a&b=c1");
    browser.Type(browser.Find("#txtpws2"), "a&b=c2" + Enter);

    // The mistake is announced and tied to its field; what was typed stays. The answer may
    // come after the keys return when the machine is busy.
    const QString alert = browser.WaitFor("[role=alert]");
    ASSERT_FALSE(alert.isEmpty());
    EXPECT_TRUE(browser.Text(alert).contains("As duas senhas são diferentes."));
    const QString again = browser.Find("#txtpws2");
    EXPECT_EQ(browser.Attribute(again, "aria-invalid"), "true");
    EXPECT_EQ(browser.Property(browser.Find("#txtlogin"), "value"), "joão");
    EXPECT_EQ(browser.Property(browser.Find("#txtnome"), "value"), "João & Zé");

    browser.Type(browser.Find("#txtpws"), "a&b=c1");
    browser.Type(browser.Find("#txtpws2"), "a&b=c1" + Enter);
    // Sending the form returns before the answer has loaded when the machine is busy.
    EXPECT_TRUE(browser.WaitForTitle("Conta criada - Zidodi Xadrez"))
        << browser.Title().toStdString() << ": "
        << browser.Text(browser.Find("[role=alert]")).toStdString();
    EXPECT_TRUE(browser.Text(browser.Find("h1")).contains("Conta criada"));

    // The game centre logs in with the new account, the password sent unescaped.
    const RawReply login =
        RawHttp(server.Port()).Post("/xadrez/login.asp", "txtlogin=joão&txtpws=a&b=c1&");
    EXPECT_EQ(login.body.substr(login.body.find('\t')), "\tJoão & Zé");
    EXPECT_GT(std::atoi(login.body.c_str()), 0);
}
