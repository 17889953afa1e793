#pragma once

#include "centreplatform.h"
#include "gamehistory.h"
#include "ktlogin.h"
#include "livegamelist.h"
#include "openchallenges.h"
#include "rankingpage.h"
#include "userlist.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

/// The code and name a login gave; a negative code when it was cancelled or failed.
struct CentreLogin {
    int code = -1;
    QString name;
};

/// One connection of the centre to the game web server, without widgets: who is logged in,
/// who is on line and what the list shows of them, the games started here and what Enter and
/// Delete on a user do. It reports what happened through its signals; the window shows and
/// says it, and asks the player what only the player can answer.
class CentreSession : public QObject {
    Q_OBJECT
public:
    /// Fetches a page and returns its outcome (the programs use GetPage).
    using Getter = std::function<TPageReply(const QString &url, int timeOut)>;

    /// A session on the site `siteUrl` (without a final "/") whose pings are timed by
    /// `pingTimer`, that starts game windows through `launcher` and opens pages with
    /// `browser`; requests are posted by `poster` and pages fetched by `getter`.
    CentreSession(std::unique_ptr<Ticker> pingTimer, GameLauncher &launcher, BrowserOpener &browser,
                  QString siteUrl, TKTLogin::Poster poster = PostPage, Getter getter = GetPage);

    /// The centre's own version; news naming another sends the player to the download page.
    static constexpr const char *Version = "1.0";

    /// The logged-in user's code, -1 when disconnected.
    int UserCode() const { return m_ktlog.UserCode(); }
    /// The logged-in user's name; empty when disconnected.
    const QString &UserName() const { return m_userName; }
    /// Whether a user is logged in (from the login until the logoff or the session's end).
    bool Connected() const { return UserCode() >= 0; }
    /// Whether the list has been filled by a ping since the login.
    bool ListFilled() const { return m_listFilled; }
    /// The other users on line, in the list's order.
    const QVector<TUser> &Users() const { return m_ktlog.Table().Users; }
    /// The presence cycle.
    TKTLogin &ktlog() { return m_ktlog; }

    /// Logs in with what `login` gives (the login dialog), pings at once, reports LoggedIn,
    /// then reads the news. Nothing happens while connected or while another login waits.
    /// True when the first ping left the session connected (the news may have waited long
    /// enough for it to end since).
    bool Connect(const std::function<CentreLogin()> &login);
    /// Takes `code` and `name` as the logged-in user without pinging yet.
    void SetUser(int code, const QString &name);
    /// Logs off when connected and forgets the user; reports Disconnected.
    void Disconnect();
    /// Whether ending the session would cut a game on line started here off the server, so
    /// that the player is asked first.
    bool EndingCutsAGame() const;

    /// What Enter on a user does.
    enum class EnterDoes {
        Invite,  ///< no game between the two: invite, with a time control the player chooses
        Accept,  ///< the other invited the user and it is not accepted yet
        Confirm, ///< the other accepted: confirm the start
        Nothing, ///< an acceptance already sent, or a state the centre does not know
    };
    /// What Enter on `user` does.
    EnterDoes WhatEnterDoes(const TUser &user) const;
    /// Invites `user` to a game with `control`, rated when `rated` and the game has a clock,
    /// private when `privateGame` (only the two find it among the games being played);
    /// reports InvitationSent, or a failure.
    void Invite(const TUser &user, const TimeControl &control, bool rated = false,
                bool privateGame = false);
    /// Accepts the invitation of `inviting`, repeating that it is rated when it is: its game
    /// window starts only once the server
    /// took the acceptance; a failure is told, and Enter tries again.
    void Accept(const TUser &inviting);
    /// Confirms the start of the game `accepted` took.
    void ConfirmStart(const TUser &accepted);
    /// Withdraws or refuses the game with `user`.
    void Cancel(const TUser &user);
    /// Starts a game window against the computer, with black when `black`.
    void StartComputerGame(bool black);
    /// Starts a game window on puzzles; no login is needed.
    void StartPuzzles();

    /// The others' open challenges, in the order the list shows them.
    const QVector<OpenChallenge> &Challenges() const { return m_challenges; }
    /// Whether the user's own challenge is open, as the last ping said or since it was posted.
    bool ChallengeOpen() const { return m_ownChallenge; }
    /// "Novo desafio": offers anyone on line a game with `control`, rated when `rated` and
    /// the game has a clock; says it, or why not.
    void PostChallenge(const TimeControl &control, bool rated);
    /// "Retirar desafio": withdraws the user's open challenge; says it, or why not.
    void WithdrawChallenge();
    /// Accepts the challenge at `index` of Challenges(): the game window starts with the
    /// side the server drew, or the player hears why not ("O desafio já foi aceito.").
    void AcceptChallenge(int index);

    /// Reads page `page` (from 1) of the player's finished games, and with the first page
    /// the player's ratings; reports HistoryRead, or tells why not.
    void ReadHistory(long long page);
    /// The page of games the last HistoryRead showed.
    const GameHistory::Page &HistoryPage() const { return m_history; }
    /// Fetches the game at `index` of that page as PGN, keeps it in the archive folder and
    /// opens it in a game window; tells why not when it cannot.
    void OpenArchivedGame(int index);
    /// The folder the fetched games are kept in (the user's data folder unless set).
    void SetArchiveFolder(const QString &folder) { m_archiveFolder = folder; }

    /// Reads "Partidas em andamento", the games being played that the player may find, the
    /// player's own first; reports LiveGamesRead, or tells why not.
    void ReadLiveGames();
    /// The games the last LiveGamesRead showed.
    const QVector<LiveGameLine::Game> &LiveGames() const { return m_liveGames; }
    /// Enter on the game at `index` of that list: the player's own game opens again in a
    /// game window where it stands (the window reads the moves from the relay and the
    /// clocks from the server), unless its window started here still runs, which is said
    /// instead; another's is watched (WatchGame).
    void OpenLiveGame(int index);
    /// Opens `game`, which the player does not play, in a spectator's game window, read only.
    void WatchGame(const LiveGameLine::Game &game);
    /// Right after a login: when the player has games being played, reports
    /// LiveGamesWaiting with the words that say so. A list that cannot be read says nothing
    /// here; asked for, it says why.
    void GreetLiveGames();

    /// The pings ask for the users' ratings in the speed class of `control`, the time control
    /// the player proposes in invitations; none for a game without a clock, never rated.
    void SetRatingControl(const TimeControl &control);
    /// What the list says of `user`'s rating, when asked: "Bia: 1.532 pontos em partidas
    /// rápidas".
    QString RatingText(const TUser &user) const;

    /// Reads page `page` (from 1) of the ranking of `speed`; reports RankingRead, or tells
    /// why not.
    void ReadRanking(SpeedClassing::SpeedClass speed, long long page);
    /// The page of the ranking the last RankingRead showed.
    const RankingPage::Page &Ranking() const { return m_ranking; }

signals:
    /// The first ping after a login left the session connected.
    void LoggedIn();
    /// The news of the site were read: their lines, joined by line ends.
    void NewsRead(const QString &news);
    /// A ping brought the list up to date: `steps` make the list show the users, in order;
    /// `comings` says in words who came and went (empty for the first filling, or none).
    void ListChanged(const QVector<UserListStep> &steps, const QString &comings);
    /// An invitation to `name` went out.
    void InvitationSent(const QString &name);
    /// A ping brought the others' open challenges: `items` say each, in order; `news` says
    /// those that appeared since the last ping (empty when none did).
    void ChallengesChanged(const QStringList &items, const QString &news);
    /// Something about challenges the player hears, without a box.
    void ChallengeSaid(const QString &text);
    /// The session ended, by a logoff or by the server; the user is forgotten.
    void Disconnected();
    /// Something the player must be told, by a box and by speech.
    void Told(const QString &caption, const QString &text);
    /// Something shown in a box only.
    void Shown(const QString &caption, const QString &text);
    /// A page of the player's games was read: `heading` says which, `items` say each game.
    void HistoryRead(const QString &heading, const QStringList &items);
    /// "Partidas em andamento" was read: `heading` says how many, `items` say each game.
    void LiveGamesRead(const QString &heading, const QStringList &items);
    /// The player has games being played, as `text` says (once, after the login).
    void LiveGamesWaiting(const QString &text);
    /// A page of a class's ranking was read: `heading` says which, `items` say each player.
    void RankingRead(const QString &heading, const QStringList &items);

public:
    /// How the boxes of a page asked as the player name it, all UTF-8: their caption, what
    /// the page shows ("suas partidas"), what a page the server does not have is told as
    /// (null: as the history tells it), and how any refusal is told (null: as the history
    /// tells it).
    struct PageNames {
        const char *caption;
        const char *what;
        const char *missing;
        QString (*failure)(const TPageReply &) = nullptr;
    };

private:
    /// Fills the list's steps from the table and starts the games the others accepted.
    void Pinged();
    /// The server no longer knows the session.
    void SessionEnded();
    /// Forgets the user and what the list showed.
    void Forget();
    /// Reads the news of the site and opens the download page when they name another
    /// version; reports NewsRead unless the fetch failed.
    void ReadNews();
    /// Shows the challenges of the last ping, and starts the game the user's own became.
    void ChallengesPinged();
    /// Posts a challenge page request; the reply, or nothing after saying why it failed
    /// (the session's end is reported by the presence cycle).
    std::optional<TPageReply> SendChallenge(const QString &body);
    /// Starts a game window; `online` for a game on line, which shares the session.
    void StartGame(const QStringList &parameters, bool online);
    /// Posts `body` to the page `page` as the logged-in player; nothing, after telling the
    /// player why (in a box of `names`), when no reply came or the server refused it.
    std::optional<TPageReply> PostAsPlayer(const char *page, const QString &body,
                                           const PageNames &names);

    TKTLogin::Poster m_poster;
    TKTLogin m_ktlog;
    Getter m_getter;
    GameLauncher &m_launcher;
    BrowserOpener &m_browser;
    QString m_siteUrl;
    QString m_userName;
    bool m_connecting = false;   ///< a login or its first ping and news wait
    QStringList m_items;         ///< the texts the list shows, one a user
    QVector<TUser> m_shownUsers; ///< who the list showed after the last ping
    bool m_listFilled = false;   ///< the first ping of the connection has filled the list
    QSet<int> m_startedGames;    ///< games whose window was started here: never a second one
    /// The time control of the last invitation sent to each user, by user code.
    QHash<int, TimeControl> m_invitedControls;
    QVector<OpenChallenge> m_challenges; ///< the others' open challenges the list shows
    QSet<qint64> m_heardChallenges;      ///< challenges already said, so each is said once
    bool m_ownChallenge = false;         ///< the user's own challenge is open
    bool m_accepting = false;            ///< an acceptance waits for its reply
    GameHistory::Page m_history;         ///< the page of games the list shows
    QString m_archiveFolder;             ///< where fetched games are kept; empty: the data folder
    QVector<LiveGameLine::Game> m_liveGames; ///< the games being played the list shows
    RankingPage::Page m_ranking; ///< the page of the ranking its list shows
};
