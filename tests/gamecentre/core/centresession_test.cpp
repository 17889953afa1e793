// The centre's connection without a window: the login, who is on line, invitations both ways,
// the games it starts and the end of the session, as its signals report them.
#include "centrerecord.h"
#include "centresession.h"
#include "gameparameters.h"
#include "pagefetch.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print QString values in failed expectations as quoted text, so a mismatched report
// line reads as words.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Base of every URL the fakes check: the presence, invitation, challenge and news pages, and the
// download page the session opens.
const QString kSite = "http://site";

/// A session of "Eu" (code 7) on a scripted site: the presence page answers with `presence`
/// after the user's own line, the invitation page with `games` (taken when empty), the news
/// page with `news` (a failed fetch when empty). Every report of the session is written to
/// `reports`, one line each.
class CentreSessionTest : public ::testing::Test {
protected:
    // Each signal becomes one line in `reports`, so a test checks the whole order of what the
    // session reported against one QStringList.
    CentreSessionTest() {
        QObject::connect(&session, &CentreSession::LoggedIn, [this] { reports << "logged in"; });
        QObject::connect(&session, &CentreSession::NewsRead,
                         [this](const QString &text) { reports << "news " + text; });
        // Each step of the list gets a line of its own, then the arrivals and departures only when
        // there are some, so a ping that changes nothing adds no line.
        QObject::connect(&session, &CentreSession::ListChanged,
                         [this](const QVector<UserListStep> &steps, const QString &comings) {
                             for (const UserListStep &step : steps)
                                 reports << StepText(step);
                             if (!comings.isEmpty())
                                 reports << "comings " + comings;
                         });
        QObject::connect(&session, &CentreSession::InvitationSent,
                         [this](const QString &name) { reports << "invited " + name; });
        // A list that comes with news is reported every time; one without news is reported only
        // when it differs from the last list seen. `challengeItems` is updated either way, so a
        // repeated challenge adds nothing.
        QObject::connect(&session, &CentreSession::ChallengesChanged,
                         [this](const QStringList &items, const QString &news) {
                             if (!news.isEmpty())
                                 reports << "challenges " + items.join(" / ") + " news " + news;
                             else if (items != challengeItems)
                                 reports << "challenges " + items.join(" / ");
                             challengeItems = items;
                         });
        QObject::connect(&session, &CentreSession::ChallengeSaid,
                         [this](const QString &text) { reports << "said " + text; });
        QObject::connect(&session, &CentreSession::Disconnected,
                         [this] { reports << "disconnected"; });
        QObject::connect(&session, &CentreSession::Told,
                         [this](const QString &caption, const QString &text) {
                             reports << "told " + caption + ": " + text;
                         });
        QObject::connect(&session, &CentreSession::Shown,
                         [this](const QString &caption, const QString &text) {
                             reports << "shown " + caption + ": " + text;
                         });
    }

    // RemoveLast and Append show their clip. SetText falls through to the line after the switch:
    // index, text, a space and the clip only when there is one, then " (starts)" when the game
    // starts now. For example, index 0, text "Ana", no clip and starting gives "set 0 Ana
    // (starts)".
    static QString StepText(const UserListStep &step) {
        switch (step.kind) {
        case UserListStep::RemoveLast:
            return "remove " + step.clip;
        case UserListStep::Append:
            return "append " + step.clip;
        case UserListStep::SetText:
            break;
        }
        return QString("set %1 %2%3%4")
            .arg(step.index)
            .arg(step.text, step.clip.isEmpty() ? QString() : " " + step.clip,
                 step.gameStartsNow ? " (starts)" : "");
    }

    // Stands in for the site's POST. Every body is recorded first. Pings and the logoff must go to
    // logs.asp; they get a 403 with kNoSessionRefusal once `sessionGone` is set, and otherwise the
    // user's own line followed by `presence`. The challenge page and games.asp each take their
    // next queued reply, or "OK" with 200 when the queue is empty.
    TPageReply Post(const QString &url, const QString &body) {
        record.posts.append(body);
        if (body.contains("act=ping&") || body.endsWith("act=logoff&")) {
            EXPECT_EQ(url, kSite + "/xadrez/logs.asp");
            if (sessionGone)
                return {true, {}, {}, 403, kNoSessionRefusal};
            return {true, "7\tEu\t0\t0\r\n" + presence, {}, 200};
        }
        if (url == kSite + "/xadrez/desafios.asp")
            return challenges.isEmpty() ? TPageReply{true, "OK", {}, 200} : challenges.takeFirst();
        EXPECT_EQ(url, kSite + "/xadrez/games.asp");
        return games.isEmpty() ? TPageReply{true, "OK", {}, 200} : games.takeFirst();
    }

    /// Logs in as "Eu" (code 7); true when still connected afterwards.
    bool LogIn() {
        // The login function gives code 7 and name "Eu"; every expected body below carries
        // txtcod=7 from it.
        return session.Connect([] { return CentreLogin{7, "Eu"}; });
    }

    /// One ping of the presence cycle with these lines after the user's own.
    void Ping(const QString &lines) {
        // Set before the tick so that the reply to this very ping carries these lines.
        presence = lines;
        record.tick();
    }

    // Declared before the members that hold a reference to it. Members are built in declaration
    // order, so a later `record` would be used before it exists.
    CentreRecord record;
    RecordingLauncher launcher{record};
    RecordingBrowser browser{record};
    QString presence;
    // Replies queued for games.asp, one taken per post.
    QList<TPageReply> games;
    QList<TPageReply> challenges;
    // An empty text makes the news fetch fail, so no version is checked and no news is reported.
    QString news;
    bool sessionGone = false;
    QStringList reports;
    QStringList challengeItems;
    // Declared last, because its timer, launcher, browser and the two fetch lambdas all use the
    // members above. The news fetch must ask for gameid.html.
    CentreSession session{
        RecordedTimer(record),
        launcher,
        browser,
        kSite,
        [this](const QString &url, const QString &body, int) { return Post(url, body); },
        [this](const QString &url, int) {
            EXPECT_EQ(url, kSite + "/xadrez/gameid.html");
            return news.isEmpty() ? TPageReply{false, "Default.htm", "recusado"}
                                  : TPageReply{true, news, {}, 200};
        }};
};

// The first filling appends the user's line and sets it, but reports no arrivals. The news is the
// MSG entries, each ending in a line break, and the login sends a single ping.
TEST_F(CentreSessionTest, ALoginFillsTheListThenReadsTheNews) {
    presence = "12\tAna\t0\t0\r\n";
    news = "[XADREZ]\r\nVER=1.0\r\nMSGCount=1\r\nMSG0=Bom dia\r\nMSG1=Torneio hoje\r\n";
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(reports, QStringList({"append ola.wav", "set 0 Ana", "logged in",
                                    "news Bom dia\nTorneio hoje\n"}))
        << "the first filling says no arrival";
    EXPECT_EQ(record.posts, QStringList({"txtcod=7&act=ping&txtdesafios=1&"}));
    EXPECT_EQ(session.UserCode(), 7);
    EXPECT_EQ(session.UserName(), "Eu");
    EXPECT_TRUE(session.ListFilled());
    EXPECT_TRUE(record.opened.isEmpty());

    // Connected already: no second login.
    EXPECT_FALSE(session.Connect([] {
        ADD_FAILURE() << "a second login";
        return CentreLogin{8, "Outro"};
    }));
}

// A VER different from the session's own opens the download page once. After reconnecting without
// news, nothing is opened and only "logged in" is reported.
TEST_F(CentreSessionTest, NewsOfAnotherVersionOpenTheDownloadPageAndAFailedFetchSaysNothing) {
    news = "[XADREZ]\r\nVER=2.0\r\n";
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(record.opened, QStringList({kSite + "/downloads/download.asp?txtcod=9"}));
    EXPECT_EQ(reports.last(), "news \n") << "no MSG entries still give one empty line";

    session.Disconnect();
    reports.clear();
    news.clear();
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(reports, QStringList({"logged in"}));
    EXPECT_EQ(record.opened.size(), 1) << "no version is checked without news";
}

// A code of -1 counts as cancelled: no request is sent, no signal fires and no name is kept.
TEST_F(CentreSessionTest, ACancelledLoginSendsNothingAndLeavesItDisconnected) {
    EXPECT_FALSE(session.Connect([] { return CentreLogin{-1, "Eu"}; }));
    EXPECT_TRUE(record.posts.isEmpty());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(session.UserName().isEmpty());
}

// An arrival appends with ola.wav and sets the new row, here index 1. A departure removes the last
// row with tchau.wav, and the rows that remain are set again; here Bia moves to index 0.
TEST_F(CentreSessionTest, PresenceUpdatesSayWhoCameAndWent) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    reports.clear();
    Ping("12\tAna\t0\t0\r\n13\tBia\t0\t0\r\n");
    EXPECT_EQ(reports, QStringList({"append ola.wav", "set 1 Bia", "comings Bia entrou."}));
    reports.clear();
    Ping("13\tBia\t0\t0\r\n");
    EXPECT_EQ(reports, QStringList({"remove tchau.wav", "set 0 Bia", "comings Ana saiu."}));
    reports.clear();
    Ping("13\tBia\t0\t0\r\n");
    EXPECT_TRUE(reports.isEmpty()) << "an unchanged list changes nothing";
}

// The presence line "12, Ana, 1, 50, 600+5" gives an invitation item with the clock read as 600
// seconds plus 5 per move. Game 50 is the number used when accepting.
TEST_F(CentreSessionTest, AnInvitationReceivedIsAcceptedOnceAndItsWindowStartsWithBlack) {
    ASSERT_TRUE(LogIn());
    reports.clear();
    Ping("12\tAna\t1\t50\t600+5\r\n");
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[2], "comings Ana entrou.");
    EXPECT_EQ(reports[1], "set 0 Ana Convite de jogo, 10 minutos mais 5 segundos por jogada, "
                          "para aceitar pressione enter. convite.wav");
    const TUser ana = session.Users().value(0);
    ASSERT_EQ(session.WhatEnterDoes(ana), CentreSession::EnterDoes::Accept);

    // Refused: said, and Enter tries again.
    games = {TPageReply{true, {}, {}, 409}};
    // A 409 from games.asp is told in words, starts no window, and leaves Enter on Accept, so the
    // player can try again.
    session.Accept(ana);
    EXPECT_EQ(reports.last(), "told Convite: Não foi possível aceitar o convite de Ana: o "
                              "servidor não respondeu ou o convite não vale mais. Pressione "
                              "Enter para tentar de novo.");
    EXPECT_TRUE(record.launches.isEmpty());
    ASSERT_EQ(session.WhatEnterDoes(ana), CentreSession::EnterDoes::Accept);

    session.Accept(ana);
    // The launch parameters are the side ("1", black), game 50, own code 7, the opponent's code
    // and name, own name and the clock. The launcher keeps the second parameter as the open game.
    EXPECT_EQ(record.posts.last(), "txtcod=50&txtcod2=1&act=start&txtrelogio=600+5&");
    EXPECT_EQ(record.launches, QList<QStringList>({{"1", "50", "7", "12", "Ana", "Eu", "600+5"}}));
    EXPECT_EQ(record.onlineWindowsOpen, 1);
    EXPECT_EQ(session.WhatEnterDoes(ana), CentreSession::EnterDoes::Nothing)
        << "a second Enter sends nothing";
    EXPECT_TRUE(session.EndingCutsAGame());
}

// TimeControl takes milliseconds, so 600000 and 5000 are sent as "600+5". A ping follows the
// invitation at once, which is why `posts.mid(1)` skips only the login ping.
TEST_F(CentreSessionTest, AnInvitationSentAndAcceptedStartsItsWindowOnceWithWhite) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    const TUser ana = session.Users().value(0);
    ASSERT_EQ(session.WhatEnterDoes(ana), CentreSession::EnterDoes::Invite);
    reports.clear();
    presence = "12\tAna\t0\t60\t600+5\r\n";
    session.Invite(ana, TimeControl{600000, 5000});
    EXPECT_EQ(record.posts.mid(1).join(" | "), "txtcod=7&txtcod2=12&act=new&txtrelogio=600+5& | "
                                               "txtcod=7&act=ping&txtdesafios=1&")
        << "the item shows the invitation at once";
    EXPECT_EQ(reports, QStringList({"invited Ana", "set 0 Ana Aguarde a confirmação."}));

    // Accepted without the clock: the window starts with white, and the player is told.
    reports.clear();
    // State 2 with no clock field means it was accepted without a clock: the start is posted with
    // txtcod2=4, and the window gets side "0" (white) and no clock parameter.
    Ping("12\tAna\t2\t60\r\n");
    EXPECT_EQ(reports, QStringList({"set 0 Ana (starts)",
                                    "told Relógio: Ana aceitou sem relógio: a partida não terá "
                                    "relógio."}));
    EXPECT_EQ(record.posts.last(), "txtcod=60&txtcod2=4&act=start&");
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "60", "7", "12", "Ana", "Eu"}}));
    Ping("12\tAna\t2\t60\r\n");
    EXPECT_EQ(record.launches.size(), 1) << "never a second window for a game";

    // Enter on the accepted game confirms it.
    reports.clear();
    // Confirming posts the same game with txtcod2=3.
    session.ConfirmStart(session.Users().value(0));
    EXPECT_EQ(record.posts.last(), "txtcod=60&txtcod2=3&act=start&");
    EXPECT_EQ(reports, QStringList({"shown começa: começa"}));
}

// An empty TimeControl is accepted by Invite. The first attempt meets a queued 409; the second
// gets the default "OK".
TEST_F(CentreSessionTest, AnInvitationRefusedOrDeclinedStartsNothing) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    const TUser ana = session.Users().value(0);
    reports.clear();
    games = {TPageReply{true, {}, {}, 409}};
    session.Invite(ana, {});
    EXPECT_EQ(reports, QStringList({"told Convite: O convite para Ana não foi enviado: o "
                                    "servidor não respondeu, ou vocês dois ainda têm um convite "
                                    "ou uma partida em aberto."}));

    // Sent, then declined by Ana: the item is only her name again.
    reports.clear();
    presence = "12\tAna\t0\t61\r\n";
    session.Invite(ana, {});
    // Cancel removes the pending game by its number, 61, which was taken from the presence line.
    session.Cancel(session.Users().value(0));
    EXPECT_EQ(record.posts.last(), "txtcod=61&act=remove&");
    Ping("12\tAna\t0\t0\r\n");
    EXPECT_EQ(reports.last(), "set 0 Ana");
    EXPECT_TRUE(record.launches.isEmpty());
}

// The page session set here has to be cleared by the disconnection. The 403 on the next ping
// reports "disconnected" before telling the player why.
TEST_F(CentreSessionTest, TheConnectionLostForgetsTheUserAndSaysWhy) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    SetPageSession("ficha");
    reports.clear();
    sessionGone = true;
    record.tick();
    EXPECT_EQ(reports, QStringList({"disconnected",
                                    "told Desconectado: Você foi desconectado do servidor: sua "
                                    "conta entrou em outro computador, ou a conexão ficou muito "
                                    "tempo interrompida. Para continuar, conecte de novo."}));
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(session.UserName().isEmpty());
    EXPECT_FALSE(session.ListFilled());
    EXPECT_TRUE(PageSession().isEmpty());
    EXPECT_FALSE(session.EndingCutsAGame());

    // A new login fills the list afresh.
    sessionGone = false;
    reports.clear();
    // The list was forgotten, so the new login appends and sets Ana again as a first filling.
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(reports, QStringList({"append ola.wav", "set 0 Ana", "logged in"}));
}

// No login is needed. The parameters are the side and game 0, and puzzles add "--exercicios"; none
// of them counts as a game on line. Once the launcher fails, the error is shown instead.
TEST_F(CentreSessionTest, ComputerGamesStartInEitherStateAndAMissingWindowIsShown) {
    session.StartComputerGame(false);
    session.StartComputerGame(true);
    session.StartPuzzles();
    EXPECT_EQ(record.launches,
              QList<QStringList>({{"0", "0"}, {"1", "0"}, {"0", "0", "--exercicios"}}));
    EXPECT_EQ(record.onlineWindowsOpen, 0);
    record.launchWorks = false;
    session.StartComputerGame(false);
    EXPECT_EQ(reports, QStringList({"shown Erro: Não foi possível abrir a janela de jogo "
                                    "(ktchess). Verifique a instalação do jogo."}));
}

// When logged in, puzzles also get "--jogador=" with the user's code. ActsAsPlayer is true only
// for parameters that carry it.
TEST_F(CentreSessionTest, ALoggedInPlayersPuzzlesAreKeptOnTheServer) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    session.StartPuzzles();
    ASSERT_EQ(record.launches.size(), 1);
    EXPECT_EQ(record.launches.last(),
              QStringList({"0", "0", "--exercicios",
                           QStringLiteral("--jogador=%1").arg(session.UserCode())}));
    EXPECT_TRUE(ActsAsPlayer(record.launches.last())) << "the window is handed the session";
    EXPECT_FALSE(ActsAsPlayer(PuzzleParameters()));
    EXPECT_FALSE(ActsAsPlayer(ComputerGameParameters(false)));
    EXPECT_EQ(record.onlineWindowsOpen, 0) << "no game on line is watched for it";
}

// Only the first call sends the logoff, but each call emits Disconnected.
TEST_F(CentreSessionTest, ALogoffIsSentOnceAndForgetsTheList) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    reports.clear();
    session.Disconnect();
    session.Disconnect();
    EXPECT_EQ(record.posts.filter("act=logoff&"), QStringList({"txtcod=7&act=logoff&"}));
    EXPECT_EQ(reports, QStringList({"disconnected", "disconnected"}));
    EXPECT_TRUE(session.Users().isEmpty());
    EXPECT_FALSE(session.Connected());
}

// In the challenge line, 31 is the challenge sent back as txtdesafio, 12 and Ana are its author,
// "1" makes it rated, and the last two fields stay 0 until it is taken. A challenge line adds no
// user.
TEST_F(CentreSessionTest, ChallengesAreSaidOnceAcceptedWithTheDrawnSideOrRefusedInWords) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    reports.clear();
    const QString anas = "DESAFIO\t31\t12\tAna\t600+5\t1\t0\t0\r\n";
    Ping("12\tAna\t0\t0\r\n" + anas);
    EXPECT_EQ(reports, QStringList({"challenges Ana: Procuro adversário: 10 minutos mais 5 "
                                    "segundos por jogada, valendo rating news Ana: Procuro "
                                    "adversário: 10 minutos mais 5 segundos por jogada, valendo "
                                    "rating."}));
    EXPECT_EQ(session.Users().size(), 1) << "a challenge line is no user";
    reports.clear();
    Ping("12\tAna\t0\t0\r\n" + anas);
    EXPECT_TRUE(reports.isEmpty()) << "said once";

    // Someone else was first.
    challenges = {TPageReply{true, {}, {}, 409, "the challenge was accepted already"}};
    // The acceptance is the second-to-last post, because another post follows it. The 409 reply's
    // text is turned into a sentence in the player's language.
    session.AcceptChallenge(0);
    EXPECT_EQ(record.posts.value(record.posts.size() - 2), "txtcod=7&act=aceitar&txtdesafio=31&");
    EXPECT_EQ(reports.value(0), "told Desafio: O desafio já foi aceito.");
    EXPECT_TRUE(record.launches.isEmpty());

    // Accepted: the window starts with the side the server drew (black here).
    challenges = {TPageReply{true, "DESAFIO\t31\t12\tAna\t600+5\t1\t80\t1\r\n", {}, 200}};
    // The reply names game 80 and side 1, so the window starts as black with that game.
    session.AcceptChallenge(0);
    EXPECT_EQ(record.launches, QList<QStringList>({{"1", "80", "7", "12", "Ana", "Eu", "600+5"}}));
}

TEST_F(CentreSessionTest, AChallengePostedIsWithdrawnOrStartsItsGameWhenTaken) {
    presence = "12\tAna\t0\t0\r\n";
    ASSERT_TRUE(LogIn());
    reports.clear();
    // 300000 ms is sent as "300+0", and `true` becomes txtrating=1.
    session.PostChallenge(TimeControl{300000, 0}, true);
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=novo&txtrelogio=300+0&txtrating=1&");
    EXPECT_EQ(reports, QStringList({"said Desafio lançado. Você: Procuro adversário: 5 minutos, "
                                    "valendo rating."}));
    EXPECT_TRUE(session.ChallengeOpen());

    reports.clear();
    challenges = {TPageReply{true, {}, {}, 409, "the player has a challenge open already"}};
    // A 409 whose text says a challenge is open already is told as that reason. The first
    // challenge stays open.
    session.PostChallenge({}, false);
    EXPECT_EQ(reports, QStringList({"told Desafio: Você já tem um desafio aberto. Retire-o "
                                    "antes de lançar outro."}));

    reports.clear();
    session.WithdrawChallenge();
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=retirar&");
    EXPECT_EQ(reports, QStringList({"said Desafio retirado."}));
    EXPECT_FALSE(session.ChallengeOpen());

    // Posted again and taken by Bia: the window starts with white, once, and the server
    // hears it started.
    session.PostChallenge({}, false);
    // With no time control the clock field is sent empty, and `false` gives txtrating=0.
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=novo&txtrelogio=&txtrating=0&");
    reports.clear();
    const QString taken = "DESAFIO\t40\t13\tBia\t\t0\t81\t0\r\n";
    // Bia's line takes challenge 40 with game 81 and side 0, so the window starts as white with no
    // clock. The server then hears iniciado for challenge 40.
    Ping("12\tAna\t0\t0\r\n" + taken);
    EXPECT_EQ(reports, QStringList({"said Bia aceitou o seu desafio."}));
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "81", "7", "13", "Bia", "Eu"}}));
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=iniciado&txtdesafio=40&");
    const int posts = record.posts.size();
    // The same line again adds only the ping's own post: no second window and no second iniciado.
    Ping("12\tAna\t0\t0\r\n" + taken);
    EXPECT_EQ(record.launches.size(), 1) << "never a second window";
    EXPECT_EQ(record.posts.size(), posts + 1) << "the ping alone: the start is reported once";
}

} // namespace
