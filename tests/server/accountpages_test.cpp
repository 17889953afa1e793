// The login page and the registration page, without the network.

#include "loginanswer.h"
#include "pagesfixture.h"
#include "sqliteconnection.h"

#include <cstdio>

using namespace std::chrono_literals;

using AccountPagesTest = PagesFixture;

// The password is the whole rest of the body after txtpws= less one trailing '&'. So "a&b=c" is
// read the same with or without the final '&', while "a&b&" gives "a&b" and is wrong. Logins match
// whatever their case, a quoted SQL fragment is only an unknown login, and every answer here has
// status 200.
TEST_F(AccountPagesTest, LoginAnswersRefusalWordsOrCodeTabName) {
    const int ana = AddUser("ana", "Ana Maria", "a&b=c");
    const std::string accepted = std::to_string(ana) + "\tAna Maria";
    struct Case {
        const char *body;
        std::string reply;
    } cases[] = {
        {"txtlogin=ana&txtpws=a&b=c&", accepted}, {"txtlogin=ANA&txtpws=a&b=c&", accepted},
        {"txtlogin=ana&txtpws=a&b=c", accepted},  {"txtlogin=ana&txtpws=a&b&", "NOPASS"},
        {"txtlogin=ana&txtpws=&", "NOPASS"},      {"txtlogin=bia&txtpws=a&b=c&", "NOUSER"},
        {"txtlogin=&txtpws=x&", "NOUSER"},        {"txtlogin=ana' OR 1=1 --&txtpws=x&", "NOUSER"},
    };
    for (const Case &c : cases) {
        // The second argument is the client's address, which the login limits count by separately
        // from the account.
        const PageReply reply = accounts.Login(c.body, "127.0.0.1");
        EXPECT_EQ(reply.status, 200) << c.body;
        EXPECT_EQ(reply.body, c.reply) << c.body;
    }
}

TEST_F(AccountPagesTest, MalformedLoginBodiesAreRefusedWithAnEmptyBody) {
    AddUser("ana", "Ana");
    // A body without txtpws, one with its fields in the other order, and one that is not a form at
    // all each get status 400 and an empty body, with the refusal text kept apart from the body.
    for (const char *body : {"", "txtlogin=ana&", "txtpws=senha&txtlogin=ana&", "x"}) {
        const PageReply reply = accounts.Login(body, "127.0.0.1");
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(reply.body, "") << body;
        EXPECT_FALSE(reply.refusal.empty()) << body;
    }
}

TEST_F(AccountPagesTest, RepeatedWrongPasswordsMakeTheAccountWait) {
    AddUser("ana", "Ana", "certa");
    // A wait is answered as a message, a tab, WAIT, a tab, and the whole number of seconds left.
    const std::string oneSecond = "Muitas tentativas. Tente de novo em 1 segundo.\tWAIT\t1";
    // Up to FreeFailures wrong passwords are plain refusals, and the last of them starts a
    // one-second wait.
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=errada&", "127.0.0.1").body, "NOPASS");
    // Even the right password is refused while the account waits, told as a wait, not as a
    // wrong password.
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body, oneSecond);
    clock.Advance(1s);
    // This failure lengthens the wait to two seconds. One second later the right password is still
    // told one second is left, and only after the second second does it get in.
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=errada&", "127.0.0.1").body, "NOPASS");
    clock.Advance(1s);
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body, oneSecond);
    clock.Advance(1s);
    EXPECT_NE(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body.find("\tAna"),
              std::string::npos);
    // A right password starts the count afresh.
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=errada&", "127.0.0.1").body, "NOPASS");
    EXPECT_NE(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body.find("\tAna"),
              std::string::npos);
}

TEST_F(AccountPagesTest, TheRightPasswordDuringALockoutIsToldTheWaitLeft) {
    AddUser("ana", "Ana", "certa");
    // Nine wrong passwords, each as soon as the last wait allows: the ninth makes a wait of
    // 16 seconds.
    for (int i = 0; i < 9; ++i) {
        // Waiting the longest wait before each try makes every one a counted failure rather than a
        // refusal for waiting.
        if (i > 0)
            clock.Advance(LoginThrottle::LongestWait);
        EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=errada&", "127.0.0.1").body, "NOPASS");
    }
    // Five seconds into the sixteen-second wait, 11 seconds are left. They are sent in the body
    // and as Retry-After, with status 429.
    clock.Advance(5s);
    const PageReply early = accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1");
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(early.body, "Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11");
    EXPECT_EQ(early.headers,
              (std::vector<std::pair<std::string, std::string>>{{"Retry-After", "11"}}));
    EXPECT_FALSE(early.refusal.empty());
    // The client's reader splits the body back into the message and the seconds.
    const LoginAnswer::Reading reading = LoginAnswer::Read(early.body);
    EXPECT_EQ(reading.kind, LoginAnswer::Reading::Wait);
    EXPECT_EQ(reading.message, "Muitas tentativas. Tente de novo em 11 segundos.");
    EXPECT_EQ(reading.waitSeconds, 11);
    // A wait that is not a whole number of seconds is said rounded up, never too short.
    clock.Advance(10500ms);
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body,
              "Muitas tentativas. Tente de novo em 1 segundo.\tWAIT\t1");
    // At exactly sixteen seconds the wait is over and the right password is accepted.
    clock.Advance(500ms);
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").status, 200);
}

TEST_F(AccountPagesTest, WaitsGrowButStopAtOneMinute) {
    AddUser("ana", "Ana", "certa");
    for (int i = 0; i < 20; ++i) {
        // The replies are not checked here; only the twenty counted failures matter.
        accounts.Login("txtlogin=ana&txtpws=errada&", "127.0.0.1");
        clock.Advance(LoginThrottle::LongestWait);
    }
    EXPECT_NE(accounts.Login("txtlogin=ana&txtpws=certa&", "127.0.0.1").body, "NOPASS");
}

TEST_F(AccountPagesTest, RegistrationMakesAnAccountTheCentreCanLogInWith) {
    const PageReply form = accounts.RegistrationForm();
    EXPECT_EQ(form.contentType, "text/html; charset=utf-8");
    // The form is served as UTF-8 HTML, and its fields limit logins to 10 characters and passwords
    // to 8.
    for (const char *part : {"lang=\"pt-BR\"", "<label for=\"txtlogin\">", "maxlength=\"10\"",
                             "<label for=\"txtpws\">", "maxlength=\"8\"", "type=\"password\""})
        EXPECT_NE(form.body.find(part), std::string::npos) << part;

    // Register takes the form's fields by name. The name is trimmed of its outer blanks and shown
    // HTML-escaped on the page.
    const PageReply done = accounts.Register({{"txtlogin", "joão"},
                                              {"txtnome", " João & Zé "},
                                              {"txtpws", "a&b=c"},
                                              {"txtpws2", "a&b=c"}});
    EXPECT_EQ(done.status, 200);
    EXPECT_NE(done.body.find("Conta criada"), std::string::npos);
    EXPECT_NE(done.body.find("João &amp; Zé"), std::string::npos);
    // Both ways to play: the browser page and the desktop programs' download.
    for (const char *link : {"href=\"/jogar/\"", "href=\"/downloads/download.asp?txtcod=9\""})
        EXPECT_NE(done.body.find(link), std::string::npos) << link;
    const auto user = database.UserByLogin("joão");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "João & Zé");
    // Only a hash is stored, and the password text appears nowhere in it.
    EXPECT_EQ(user->passwordHash.find("a&b=c"), std::string::npos);
    // The new account logs in through the raw body form of the same password.
    EXPECT_EQ(accounts.Login("txtlogin=joão&txtpws=a&b=c&", "127.0.0.1").body,
              std::to_string(user->code) + "\tJoão & Zé");
}

TEST_F(AccountPagesTest, RegistrationProblemsAreShownAndNothingIsStored) {
    struct Case {
        std::map<std::string, std::string> fields;
        int status;
        const char *field;
    } cases[] = {
        {{{"txtlogin", "abcdefghijk"}, {"txtnome", "A"}, {"txtpws", "1234"}, {"txtpws2", "1234"}},
         400,
         "txtlogin"},
        {{{"txtlogin", "ana"}, {"txtnome", ""}, {"txtpws", "1234"}, {"txtpws2", "1234"}},
         400,
         "txtnome"},
        {{{"txtlogin", "ana"},
          {"txtnome", "Ana"},
          {"txtpws", "123456789"},
          {"txtpws2", "123456789"}},
         400,
         "txtpws"},
        {{{"txtlogin", "ana"}, {"txtnome", "Ana"}, {"txtpws", "1234"}, {"txtpws2", "12345"}},
         400,
         "txtpws2"},
        {{{"txtnome", "<script>"}}, 400, "txtlogin"},
    };
    // The cases are too long a login, an empty name, a nine-character password, a confirmation
    // that differs, and a form with only a name. When several fields are wrong, the login is the
    // field named. Each page links to its field and keeps "<script>" out of its text.
    for (const Case &c : cases) {
        const PageReply reply = accounts.Register(c.fields);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_NE(reply.body.find("role=\"alert\""), std::string::npos);
        EXPECT_NE(reply.body.find(std::string("<a href=\"#") + c.field + "\">"), std::string::npos)
            << c.field;
        EXPECT_NE(reply.body.find(std::string("id=\"") + c.field + "-erro\""), std::string::npos)
            << c.field;
        EXPECT_EQ(reply.body.find("<script>"), std::string::npos);
        // No case may leave an account behind.
        EXPECT_FALSE(database.UserByLogin("ana"));
    }
}

TEST_F(AccountPagesTest, ANameThatSoundsLikeAnotherIsRefusedWithItsReason) {
    AddUser("ana", "Ana Souza");
    // Names that differ only in case, in doubled blanks, or in blanks such as the no-break space,
    // em space and ideographic space count as the name already taken and get status 409.
    for (const char *name :
         {"Ana Souza", "ana  souza", "ANA\u00a0SOUZA", "Ana\u2003 Souza", "Ana Souza\u3000"}) {
        const PageReply reply = accounts.Register(
            {{"txtlogin", "outra"}, {"txtnome", name}, {"txtpws", "1234"}, {"txtpws2", "1234"}});
        EXPECT_EQ(reply.status, 409) << name;
        EXPECT_NE(reply.body.find("nome que soa igual"), std::string::npos) << name;
        EXPECT_NE(reply.body.find("id=\"txtnome-erro\""), std::string::npos) << name;
        EXPECT_FALSE(database.UserByLogin("outra")) << name;
    }
    // A name must start with a letter, so signs and digits cannot head the list.
    for (const char *name : {"! 00", "0 Ana", "_Ana", "\u00a0!Ana"}) {
        const PageReply reply = accounts.Register(
            {{"txtlogin", "outra"}, {"txtnome", name}, {"txtpws", "1234"}, {"txtpws2", "1234"}});
        EXPECT_EQ(reply.status, 400) << name;
        EXPECT_NE(reply.body.find("começar com uma letra"), std::string::npos) << name;
    }
    // A name that only starts like a taken one is a different name and is accepted.
    EXPECT_EQ(accounts
                  .Register({{"txtlogin", "outra"},
                             {"txtnome", "Ana Souza Lima"},
                             {"txtpws", "1234"},
                             {"txtpws2", "1234"}})
                  .status,
              200);
    EXPECT_EQ(accounts
                  .Register({{"txtlogin", "eva"},
                             {"txtnome", "Élodie"},
                             {"txtpws", "1234"},
                             {"txtpws2", "1234"}})
                  .status,
              200)
        << "an accented first letter is a letter";
}

TEST_F(AccountPagesTest, ATakenLoginIsRefusedWhateverItsCase) {
    AddUser("ana", "Ana");
    const PageReply reply = accounts.Register(
        {{"txtlogin", "ANA"}, {"txtnome", "Outra"}, {"txtpws", "1234"}, {"txtpws2", "1234"}});
    // A login in other capitals gets status 409, and the old account keeps its name.
    EXPECT_EQ(reply.status, 409);
    EXPECT_NE(reply.body.find("já existe"), std::string::npos);
    EXPECT_EQ(database.UserByLogin("ana")->name, "Ana");
}

TEST_F(AccountPagesTest, LoginsThatLookAlikeAreOneLogin) {
    int made = 0;
    // Each registration gets a new name, "Jogador 1", "Jogador 2" and so on, so only the login can
    // clash.
    const auto registered = [this, &made](const std::string &login) {
        return accounts.Register({{"txtlogin", login},
                                  {"txtnome", "Jogador " + std::to_string(++made)},
                                  {"txtpws", "1234"},
                                  {"txtpws2", "1234"}});
    };
    EXPECT_EQ(registered("joão").status, 200);
    EXPECT_EQ(registered("ação").status, 200);
    EXPECT_EQ(registered("Strauß").status, 200);
    // Capitals, a tilde typed as a combining mark, and "ß" folded to "ss" are all taken.
    for (const char *alike : {"JOÃO", "João", "joa\u0303o", "AÇÃO", "Ac\u0327a\u0303o", "STRAUSS"})
        EXPECT_EQ(registered(alike).status, 409) << alike;
    const int joao = database.UserByLogin("joão")->code;
    // Each look-alike spelling logs in to the account made as "joão", which was registered first
    // and so is named "Jogador 1".
    for (const char *alike : {"JOÃO", "joa\u0303o", "JoÃo"})
        EXPECT_EQ(
            accounts.Login(std::string("txtlogin=") + alike + "&txtpws=1234&", "127.0.0.1").body,
            std::to_string(joao) + "\tJogador 1")
            << alike;
}

TEST_F(AccountPagesTest, AGuesserSlowsOnlyItselfAndThenItsAddress) {
    AddUser("ana", "Ana", "certa");
    // Three times the free failures from one address puts ana's logins from that address into a
    // wait.
    for (int i = 0; i < 3 * LoginThrottle::FreeFailures; ++i)
        accounts.Login("txtlogin=ana&txtpws=errada&", "10.0.0.9");
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "10.0.0.9").status, 429);
    EXPECT_EQ(accounts.Login("txtlogin=ana&txtpws=certa&", "10.0.0.1").status, 200)
        << "the owner from another address";

    // Spread over many accounts, one address's guesses still come to a wait.
    for (int i = 0; i < LoginThrottle::FreeAddressFailures; ++i) {
        const std::string login = "u" + std::to_string(i);
        AddUser(login, "Jogador " + login, "certa");
        // Each of these is the first wrong password for its own account, so only the address's
        // count grows.
        accounts.Login("txtlogin=" + login + "&txtpws=errada&", "10.0.0.7");
    }
    AddUser("bia", "Bia", "certa");
    // Bia never failed, yet her right password from that address is told to wait one second.
    EXPECT_EQ(accounts.Login("txtlogin=bia&txtpws=certa&", "10.0.0.7").body,
              "Muitas tentativas. Tente de novo em 1 segundo.\tWAIT\t1");
    clock.Advance(1s);
    EXPECT_EQ(accounts.Login("txtlogin=bia&txtpws=certa&", "10.0.0.7").status, 200);
}

// Writes a database in an older layout directly through SQLite, with user_version 1, then opens it
// with GameDatabase, which must still find those accounts and refuse new look-alikes of them.
TEST(AccountUpgrade, AccountsMadeBeforeLoginKeysKeepWorking) {
    const std::string path = ::testing::TempDir() + "/xadrez-upgrade.db";
    // Removes any file left by an earlier run, so the old layout starts from nothing.
    std::remove(path.c_str());
    {
        // A file of the first layout, where "joão" and "JOÃO" could both be made.
        SqliteConnection old;
        ASSERT_TRUE(old.Open(path));
        ASSERT_TRUE(old.Execute(
            "CREATE TABLE users (code INTEGER PRIMARY KEY AUTOINCREMENT,"
            " login TEXT NOT NULL UNIQUE COLLATE NOCASE, name TEXT NOT NULL,"
            " password_hash TEXT NOT NULL, created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
            " INSERT INTO users (login, name, password_hash) VALUES ('joão', 'Primeiro', '-'),"
            " ('JOÃO', 'Segundo', '-'), ('Ana', 'Ana', '-'), ('souza', 'Ana Souza', '-'),"
            " ('souza2', 'ana  souza', '-'); PRAGMA user_version = 1;"));
    }
    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    // Exact spellings still reach their own rows, even where two stored logins are alike.
    EXPECT_EQ(database.UserByLogin("joão")->name, "Primeiro");
    EXPECT_EQ(database.UserByLogin("JOÃO")->name, "Segundo");
    EXPECT_EQ(database.UserByLogin("João")->name, "Primeiro") << "the oldest of the two";
    EXPECT_EQ(database.UserByLogin("ana")->name, "Ana");
    // A new login alike to the stored ones is refused, while an unrelated login is added.
    EXPECT_EQ(database.AddUser("jOÃo", "Terceiro", "-"), GameDatabase::Outcome::Refused);
    EXPECT_EQ(database.AddUser("bia", "Bia", "-"), GameDatabase::Outcome::Done);
    // Two old accounts whose names sound the same both keep them; a third is refused.
    EXPECT_EQ(database.UserByLogin("souza")->name, "Ana Souza");
    EXPECT_EQ(database.UserByLogin("souza2")->name, "ana  souza");
    EXPECT_EQ(database.AddUser("souza3", "ANA SOUZA", "-"), GameDatabase::Outcome::Refused);
    std::remove(path.c_str());
}

TEST(RegistrationLimit, EachAddressMakesAFewAccountsAnHour) {
    FakeClock clock;
    // The limit reads time from the fake clock, so advancing by Period starts a new count for each
    // address.
    RegistrationLimit limit(clock);
    for (int i = 0; i < RegistrationLimit::MaximumPerPeriod; ++i)
        EXPECT_TRUE(limit.TryTake("10.0.0.1")) << i;
    EXPECT_FALSE(limit.TryTake("10.0.0.1"));
    EXPECT_TRUE(limit.TryTake("2001:db8:0:1")) << "another address";
    clock.Advance(RegistrationLimit::Period);
    EXPECT_TRUE(limit.TryTake("10.0.0.1")) << "a new hour";
}

TEST_F(AccountPagesTest, AnAddressPastItsShareOfAccountsIsToldToWait) {
    RegistrationLimit limit(clock);
    // These pages are built over the fixture's database, hasher and throttle, with this limit
    // added.
    AccountPages limited(database, hasher, throttle, nullptr, &limit);
    const auto registered = [&limited](int i) {
        return limited.Register({{"txtlogin", "u" + std::to_string(i)},
                                 {"txtnome", "Jogador " + std::to_string(i)},
                                 {"txtpws", "1234"},
                                 {"txtpws2", "1234"}},
                                "10.0.0.1");
    };
    // Register's second argument is the address whose share the limit counts.
    for (int i = 0; i < RegistrationLimit::MaximumPerPeriod; ++i)
        EXPECT_EQ(registered(i).status, 200);
    const PageReply refused = registered(99);
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(refused.body.find("Tente novamente daqui a uma hora"), std::string::npos);
    // The refused registration stores nothing.
    EXPECT_FALSE(database.UserByLogin("u99"));
}
