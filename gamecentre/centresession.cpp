/*
 * Keeps the centre's connection to the game server: login and logoff, the presence pings,
 * invitations, open challenges, and the history, ranking and live-game pages, and it hands each
 * game that starts to the launcher as a window of its own. Each ping from m_ktlog comes back
 * through Pinged, which rebuilds the user list, reports who came and went, reads the challenges
 * and starts the windows of accepted invitations. Every path that starts an online game puts its
 * number in m_startedGames first, so that a later ping, a second Enter or a repeated server line
 * starts nothing more; a failed server step takes the number out again. Forget clears the state of
 * one connection, both on a logoff and when a ping finds the session gone. Results reach the
 * window only through signals.
 */
#include "centresession.h"

#include "challengeline.h"
#include "gameparameters.h"
#include "pagefetch.h"
#include "pages.h"
#include "presenceline.h"
#include "requestbodies.h"
#include "webinifile.h"
#include "wiretext.h"

#include "ratingwords.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

/// The boxes that tell why an archive page was not read, and what they would have shown.
constexpr CentreSession::PageNames HistoryNames{"Minhas partidas", "suas partidas", nullptr};
// HistoryNames has no missing-page words, so a 404 there falls to the general failure text.
// RankingNames gives its own words for a 404.
constexpr CentreSession::PageNames RankingNames{"Classificação", "a classificação",
                                                "A classificação não tem essa página."};
// This ignores the reply, so every failure of the live-games page gives these same words, even a
// 404. PostAsPlayer prefers `failure` over `missing`.
QString LiveGamesFailure(const TPageReply &) {
    return QStringLiteral("A lista de partidas em andamento não veio: o servidor não respondeu. "
                          "Tente de novo em instantes.");
}
constexpr CentreSession::PageNames LiveGamesNames{"Partidas em andamento",
                                                  "as partidas em andamento", nullptr,
                                                  LiveGamesFailure};

} // namespace

// The launcher and the browser are abstract and are reached through references, so they must
// outlive the session. The ping timer moves into m_ktlog.
CentreSession::CentreSession(std::unique_ptr<Ticker> pingTimer, GameLauncher &launcher,
                             BrowserOpener &browser, QString siteUrl, TKTLogin::Poster poster,
                             Getter getter)
    : m_poster(poster), m_ktlog(std::move(pingTimer), poster), m_getter(std::move(getter)),
      m_launcher(launcher), m_browser(browser), m_siteUrl(std::move(siteUrl)) {
    // Both callbacks run this object's code from inside the presence cycle. They are set before
    // Connect can start that cycle.
    m_ktlog.OnPing = [this] { Pinged(); };
    m_ktlog.OnSessionEnded = [this] { SessionEnded(); };
}

// Returns true only when login gave a nonnegative code and the session is still connected after
// the cycle starts. Every return path clears m_connecting.
bool CentreSession::Connect(const std::function<CentreLogin()> &login) {
    // The login, the first ping and the news wait with the event loop running; a second
    // connect meanwhile must not open a second login.
    if (m_connecting || Connected())
        return false;
    m_connecting = true;
    const CentreLogin user = login();
    // A negative code means there is no user. Nothing has been set yet, so there is nothing to
    // undo.
    if (user.code < 0) {
        m_connecting = false;
        return false;
    }
    // The page addresses must be set before Start, because the cycle posts to them.
    SetUser(user.code, user.name);
    m_ktlog.Start();
    // The first ping may already have found the session gone, and said so.
    if (!Connected()) {
        m_connecting = false;
        return false;
    }
    // News is read only once the connection has survived its start. A news page that does not load
    // leaves the login standing, because ReadNews simply returns.
    emit LoggedIn();
    ReadNews();
    m_connecting = false;
    return true;
}

void CentreSession::SetUser(int code, const QString &name) {
    // Each address is the site's base URL joined to a fixed page path. The base URL carries no
    // final "/".
    m_ktlog.URL = m_siteUrl + QLatin1String(ServerPage::Presence);
    m_ktlog.GamesURL = m_siteUrl + QLatin1String(ServerPage::Games);
    m_ktlog.ChallengesURL = m_siteUrl + QLatin1String(ServerPage::Challenges);
    m_ktlog.SetUserCode(code);
    m_userName = name;
}

// Always forgets and emits Disconnected, even when the session had already ended and no logoff was
// sent.
void CentreSession::Disconnect() {
    // A question before it may have waited with the event loop running: a ping may have
    // found the session ended meanwhile, and then there is nothing left to log off.
    if (Connected())
        m_ktlog.Logoff();
    Forget();
    emit Disconnected();
}

// True only while connected and while an online window started here still runs. A logoff at that
// moment would cut that window off from the server.
bool CentreSession::EndingCutsAGame() const {
    return Connected() && m_launcher.OnlineGameRunning();
}

// Clears the same state as Disconnect but sends no logoff, because the server has already ended
// the session. It then tells the player why.
void CentreSession::SessionEnded() {
    Forget();
    emit Disconnected();
    emit Told(QStringLiteral("Desconectado"),
              QStringLiteral("Você foi desconectado do servidor: sua conta entrou em outro "
                             "computador, ou a conexão ficou muito tempo interrompida. Para "
                             "continuar, conecte de novo."));
}

// Leaves m_startedGames, m_invitedControls, m_history and m_ranking untouched. Setting
// m_listFilled to false makes the first list after the next login announce no arrivals.
void CentreSession::Forget() {
    m_items.clear();
    m_shownUsers.clear();
    m_challenges.clear();
    m_heardChallenges.clear();
    m_ownChallenge = false;
    m_listFilled = false;
    m_liveGames.clear();
    m_userName.clear();
    // Like the code and the name, the token lives only as long as the connection; the game
    // windows already started keep their own copy.
    SetPageSession(QString());
}

void CentreSession::ReadNews() {
    // An ini that did not load gives no news and no NewsRead signal.
    const TWebIniFile ini(
        m_getter(m_siteUrl + QLatin1String(ServerPage::News), TWebIniFile::kTimeOut));
    if (!ini.Loaded)
        return;
    QString news = ini.ReadLines(QStringLiteral("XADREZ"), QStringLiteral("MSG"), QString());
    news.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Any difference opens the download page. A missing VER reads as the empty default, so it
    // opens the page too. The news is emitted in either case.
    if (ini.ReadString(QStringLiteral("XADREZ"), QStringLiteral("VER"), QString()) !=
        QLatin1String(Version))
        m_browser.Open(m_siteUrl + QLatin1String(ServerPage::Download) + QLatin1Char('?') +
                       QLatin1String(ServerPage::DownloadQuery));
    emit NewsRead(news);
}

void CentreSession::Pinged() {
    const QVector<TUser> users = Users();
    // The games that start now are worked out from the new users and from m_startedGames before
    // anything is updated.
    const QVector<TUser> starting = AcceptedGamesToStart(users, m_startedGames);
    QSet<int> startingCodes;
    for (const TUser &accepted : starting)
        startingCodes.insert(accepted.Code);
    // The steps compare the old item texts with the new users, so they must be computed before
    // m_items is replaced. The index bound guards steps that point past the new list.
    QVector<UserListStep> steps = UserListSteps(m_items, users);
    for (UserListStep &step : steps)
        step.gameStartsNow = step.kind == UserListStep::SetText && step.index < users.size() &&
                             startingCodes.contains(users[step.index].Code);
    m_items.clear();
    for (const TUser &user : users)
        m_items.append(UserItemText(user));
    // The list's first filling after a login is no arrival: the list itself is read. The
    // clips say only that someone came or went; the words say who.
    const QString comings = m_listFilled ? (DeparturesText(m_shownUsers, users) + QLatin1Char(' ') +
                                            ArrivalsText(m_shownUsers, users))
                                               .trimmed()
                                         : QString();
    m_shownUsers = users;
    m_listFilled = true;
    emit ListChanged(steps, comings);
    ChallengesPinged();
    // Accepted games start only if the session is still connected after the challenge step.
    if (!Connected())
        return;
    for (const TUser &accepted : starting) {
        // The number is marked before SendStart waits, so a ping that arrives during the wait does
        // not start the same game again.
        m_startedGames.insert(accepted.Game);
        const TKTLogin::Outcome outcome =
            m_ktlog.SendStart(accepted.Game, StartStep::WindowStarted);
        // The session is gone, so the remaining acceptances are left alone.
        if (outcome == TKTLogin::Outcome::SessionEnded)
            return;
        // Not recorded: a later ping tries again.
        if (outcome == TKTLogin::Outcome::Failed) {
            m_startedGames.remove(accepted.Game);
            continue;
        }
        StartGame(OnlineGameParameters(0, accepted.Game, UserCode(), accepted.Code, accepted.Name,
                                       m_userName, accepted.Control, accepted.Rated),
                  true);
        // The game keeps the control of the acceptance: a different one is never silent.
        const QString clockNews = AcceptedControlText(
            accepted.Name, m_invitedControls.take(accepted.Code), accepted.Control);
        if (!clockNews.isEmpty())
            emit Told(QStringLiteral("Relógio"), clockNews);
    }
}

// Game 0 means no game is open with this user, so Enter invites. An invitation this side is
// already accepting or has started gives Nothing, so Enter sends no second acceptance.
CentreSession::EnterDoes CentreSession::WhatEnterDoes(const TUser &user) const {
    if (user.Game == 0)
        return EnterDoes::Invite;
    if (user.State == PresenceLine::State::Invited && !m_startedGames.contains(user.Game))
        return EnterDoes::Accept;
    if (user.State == PresenceLine::State::Accepted)
        return EnterDoes::Confirm;
    return EnterDoes::Nothing;
}

void CentreSession::Invite(const TUser &user, const TimeControl &control, bool rated,
                           bool privateGame) {
    const TKTLogin::Outcome outcome =
        m_ktlog.SendInvite(user.Code, control, rated && control.Limited(), privateGame);
    if (outcome == TKTLogin::Outcome::Done) {
        // The control is kept by user code. Pinged compares it with the control the game is
        // accepted with.
        m_invitedControls[user.Code] = control;
        emit InvitationSent(user.Name);
        // The item shows what the invitation waits for now, not at the next ping.
        m_ktlog.PingSoon();
    } else if (outcome == TKTLogin::Outcome::Failed) {
        // Refused while a game or an invitation between the two is still open.
        emit Told(QStringLiteral("Convite"),
                  QStringLiteral("O convite para %1 não foi enviado: o servidor não respondeu, "
                                 "ou vocês dois ainda têm um convite ou uma partida em aberto.")
                      .arg(user.Name));
    }
}

void CentreSession::Accept(const TUser &inviting) {
    // Marked while the acceptance waits, so that a second Enter meanwhile sends nothing.
    m_startedGames.insert(inviting.Game);
    // The acceptance repeats the control the player heard: the game keeps it only then.
    const TKTLogin::Outcome outcome =
        m_ktlog.SendStart(inviting.Game, StartStep::Accepted, inviting.Control,
                          inviting.Rated && inviting.Control.Limited());
    if (outcome == TKTLogin::Outcome::Done) {
        // The first argument is 1 here and 0 in Pinged, which tells the accepting player's window
        // from the inviting player's.
        StartGame(OnlineGameParameters(1, inviting.Game, UserCode(), inviting.Code, inviting.Name,
                                       m_userName, inviting.Control, inviting.Rated),
                  true);
        return;
    }
    // Any outcome other than Done removes the mark, so a later Enter can try again. Only Failed
    // tells the player; an ended session is reported by SessionEnded.
    m_startedGames.remove(inviting.Game);
    if (outcome == TKTLogin::Outcome::Failed)
        emit Told(QStringLiteral("Convite"),
                  QStringLiteral("Não foi possível aceitar o convite de %1: o servidor não "
                                 "respondeu ou o convite não vale mais. Pressione Enter para "
                                 "tentar de novo.")
                      .arg(inviting.Name));
}

void CentreSession::ConfirmStart(const TUser &accepted) {
    // Only a Done confirmation is shown. A failure says nothing.
    if (m_ktlog.SendStart(accepted.Game, StartStep::Confirmed) == TKTLogin::Outcome::Done)
        emit Shown(QStringLiteral("começa"), QStringLiteral("começa"));
}

void CentreSession::Cancel(const TUser &user) {
    m_ktlog.SendCancel(user.Game);
}

void CentreSession::StartComputerGame(bool black) {
    // A game against the computer is launched as not online, so it is neither handed the session
    // nor watched.
    StartGame(ComputerGameParameters(black), false);
}

// Splits the server's challenges three ways: those that became games (Game nonzero), the player's
// own open challenge (Opponent equal to the user's code), and those of others. m_ownChallenge is
// worked out again from the server at each ping.
void CentreSession::ChallengesPinged() {
    QVector<OpenChallenge> others;
    QVector<OpenChallenge> becameGames;
    m_ownChallenge = false;
    for (const OpenChallenge &challenge : m_ktlog.Challenges()) {
        if (challenge.Game != 0)
            becameGames.append(challenge);
        else if (challenge.Opponent == UserCode())
            m_ownChallenge = true;
        else
            others.append(challenge);
    }
    QStringList items;
    QStringList news;
    for (const OpenChallenge &challenge : others) {
        items.append(ChallengeWords(challenge));
        // Only an id not heard before is announced. m_heardChallenges keeps growing until Forget
        // clears it, so each challenge is announced once per connection.
        if (!m_heardChallenges.contains(challenge.Id))
            news.append(ChallengeWords(challenge) + QLatin1Char('.'));
        m_heardChallenges.insert(challenge.Id);
    }
    m_challenges = others;
    emit ChallengesChanged(items, news.join(QLatin1Char(' ')));
    // The user's challenge was accepted: its game starts here as an accepted invitation's
    // does, with the side the server drew; the line stays until the server hears of it.
    // Told once: a line that outlives its report (lost on the way) starts nothing more.
    for (const OpenChallenge &game : becameGames) {
        if (m_startedGames.contains(game.Game))
            continue;
        m_startedGames.insert(game.Game);
        emit ChallengeSaid(QStringLiteral("%1 aceitou o seu desafio.").arg(game.Name));
        StartGame(OnlineGameParameters(game.Player, game.Game, UserCode(), game.Opponent, game.Name,
                                       m_userName, game.Control),
                  true);
        // When no reply comes, the loop stops. This game stays marked and never starts again.
        // Later games in the list are not marked yet, so a later ping starts them.
        if (!m_ktlog.SendChallenge(QtText(Challenge::StartedBody(UserCode(), game.Id))))
            return;
    }
}

// Gives nothing both when no reply came, which is silent, and when the server refused, which tells
// the refusal.
std::optional<TPageReply> CentreSession::SendChallenge(const QString &body) {
    const std::optional<TPageReply> reply = m_ktlog.SendChallenge(body);
    if (!reply)
        return std::nullopt;
    if (!reply->ok || reply->status >= 400) {
        emit Told(QStringLiteral("Desafio"), ChallengeRefusalWords(reply->refusal));
        return std::nullopt;
    }
    return reply;
}

void CentreSession::PostChallenge(const TimeControl &control, bool rated) {
    const bool isRated = rated && control.Limited();
    if (!SendChallenge(QtText(Challenge::PostBody(UserCode(), control, isRated))))
        return;
    // The own challenge is marked at once, without waiting for the next ping. The words are built
    // from a challenge made on the spot whose name is "Você".
    m_ownChallenge = true;
    emit ChallengeSaid(
        QStringLiteral("Desafio lançado. ") +
        ChallengeWords({0, UserCode(), QStringLiteral("Você"), control, isRated, 0, 0}) +
        QLatin1Char('.'));
}

void CentreSession::WithdrawChallenge() {
    if (!SendChallenge(QtText(Challenge::WithdrawBody(UserCode()))))
        return;
    m_ownChallenge = false;
    emit ChallengeSaid(QStringLiteral("Desafio retirado."));
}

void CentreSession::AcceptChallenge(int index) {
    // A second Enter while the acceptance waits sends nothing.
    if (m_accepting || index < 0 || index >= m_challenges.size())
        return;
    // Copied before the send, because the wait may let a ping replace m_challenges.
    const OpenChallenge challenge = m_challenges[index];
    m_accepting = true;
    const std::optional<TPageReply> reply =
        SendChallenge(QtText(Challenge::AcceptBody(UserCode(), challenge.Id)));
    m_accepting = false;
    const auto game = reply ? Challenge::Read(Utf8(reply->body)) : std::nullopt;
    // A refusal was already told by SendChallenge. An accepted reply that names no game gets the
    // general refusal words.
    if (reply && (!game || game->game == 0))
        emit Told(QStringLiteral("Desafio"), ChallengeRefusalWords(QString()));
    if (!game || game->game == 0) {
        // Taken or gone: the list shows what is left.
        if (Connected())
            m_ktlog.PingSoon();
        return;
    }
    m_startedGames.insert(game->game);
    StartGame(OnlineGameParameters(game->player, game->game, UserCode(), game->opponent,
                                   QtText(game->name), m_userName, game->control),
              true);
}

void CentreSession::StartPuzzles() {
    // A logged-in player's record is kept on the server, to follow them to any computer.
    StartGame(PuzzleParameters(Connected() ? UserCode() : 0), false);
}

// A launch failure is reported through Shown, not Told.
void CentreSession::StartGame(const QStringList &parameters, bool online) {
    if (!m_launcher.Launch(parameters, online))
        emit Shown(QStringLiteral("Erro"), QStringLiteral("Não foi possível abrir a janela de jogo "
                                                          "(ktchess). Verifique a instalação do "
                                                          "jogo."));
}

// Gives the reply only when connected, when the session is still recognized and when the status is
// below 400. Otherwise it tells why, with the words chosen in this order: names.failure, then the
// missing-page words for a received 404, then the general failure text.
std::optional<TPageReply> CentreSession::PostAsPlayer(const char *page, const QString &body,
                                                     const PageNames &names) {
    const QString caption = QString::fromUtf8(names.caption);
    if (!Connected()) {
        emit Told(caption, QStringLiteral("Conecte-se ao servidor para ver %1.")
                               .arg(QString::fromUtf8(names.what)));
        return std::nullopt;
    }
    TPageReply reply = m_poster(m_siteUrl + QLatin1String(page), body, TKTLogin::kTimeOut);
    // The session is checked before the status, so a refused session always gets the reconnect
    // words, whatever its status.
    if (SessionRefused(reply)) {
        emit Told(caption, QStringLiteral("O servidor não reconhece mais a sua sessão. Conecte "
                                          "de novo para ver %1.")
                               .arg(QString::fromUtf8(names.what)));
        return std::nullopt;
    }
    if (!reply.ok || reply.status >= 400) {
        const bool missing = reply.ok && reply.status == 404 && names.missing;
        emit Told(caption, names.failure ? names.failure(reply)
                           : missing     ? QString::fromUtf8(names.missing)
                                         : GameHistory::FailureText(reply));
        return std::nullopt;
    }
    return reply;
}

void CentreSession::ReadHistory(long long page) {
    const auto reply =
        PostAsPlayer(ServerPage::History, GameHistory::PageBody(UserCode(), page), HistoryNames);
    if (!reply)
        return;
    const auto read = GameHistory::ReadPage(reply->body);
    if (!read) {
        emit Told(QStringLiteral("Minhas partidas"),
                  QStringLiteral("A resposta do servidor não é uma lista de partidas."));
        return;
    }
    // m_history is replaced only by a page that was read, so OpenArchivedGame always indexes the
    // list last shown.
    m_history = *read;
    QStringList items;
    for (const ArchiveLine::Game &game : m_history.games)
        items.append(GameHistory::ItemText(game, UserCode()));
    QString heading = GameHistory::HeaderText(m_history.header);
    // The first page says where the player stands; without an answer the games come alone.
    if (page == 1) {
        const TPageReply ratings =
            m_poster(m_siteUrl + QLatin1String(ServerPage::Ratings),
                     GameHistory::RatingsBody(UserCode()), TKTLogin::kTimeOut);
        // A failed ratings request leaves the heading as it is, with no message.
        if (ratings.ok && ratings.status < 400)
            heading += QStringLiteral(". ") + GameHistory::RatingsText(ratings.body);
    }
    emit HistoryRead(heading, items);
}

void CentreSession::OpenArchivedGame(int index) {
    if (index < 0 || index >= m_history.games.size())
        return;
    const int game = m_history.games[index].number;
    const auto reply = PostAsPlayer(ServerPage::GamePgn, GameHistory::GameBody(game), HistoryNames);
    if (!reply)
        return;
    // When no archive folder is set, the application's data location is used.
    const QString folder = m_archiveFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : m_archiveFolder;
    const QString path = QDir(folder).filePath(QStringLiteral("partida-%1.pgn").arg(game));
    QSaveFile file(path);
    // The folder is created if needed. QSaveFile writes to a temporary file and replaces
    // "partida-N.pgn" only on commit, so a failed write leaves no partial file.
    const bool saved = QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
                       file.write(reply->body.toUtf8()) >= 0 && file.commit();
    if (!saved) {
        emit Told(QStringLiteral("Minhas partidas"),
                  QStringLiteral("Não foi possível gravar a partida em %1.").arg(path));
        return;
    }
    StartGame(ArchivedGameParameters(path), false);
}

void CentreSession::ReadLiveGames() {
    const auto reply =
        PostAsPlayer(ServerPage::LiveGames, LiveGameList::Body(UserCode()), LiveGamesNames);
    if (!reply)
        return;
    // OpenLiveGame indexes this list. GreetLiveGames also replaces it, so the list shown may be
    // older than m_liveGames.
    m_liveGames = LiveGameList::Read(reply->body);
    QStringList items;
    for (const LiveGameLine::Game &game : m_liveGames)
        items.append(LiveGameList::ItemText(game));
    emit LiveGamesRead(LiveGameList::HeaderText(items.size()), items);
}

void CentreSession::OpenLiveGame(int index) {
    if (index < 0 || index >= m_liveGames.size())
        return;
    const LiveGameLine::Game game = m_liveGames[index];
    // With no own side, the game is someone else's and is only watched.
    if (!game.ownSide) {
        WatchGame(game);
        return;
    }
    // The window started again as the centre first started it: it reads the moves from the
    // relay and the clocks from the server, so the game goes on where it stands.
    if (m_launcher.GameWindowRunning(game.number)) {
        emit Told(
            QStringLiteral("Partidas em andamento"),
            QStringLiteral("A janela desta partida já está aberta: volte a ela com Alt+Tab."));
        return;
    }
    // Side 0 is white, so the opponent is the other player.
    const bool white = *game.ownSide == 0;
    const LiveGameLine::Player &opponent = white ? game.black : game.white;
    m_startedGames.insert(game.number);
    // A time control that does not parse starts the game with a default TimeControl.
    StartGame(OnlineGameParameters(*game.ownSide, game.number, UserCode(), opponent.code,
                                   QString::fromStdString(opponent.name), m_userName,
                                   ParseTimeControl(game.timeControl).value_or(TimeControl{})),
              true);
}

void CentreSession::WatchGame(const LiveGameLine::Game &game) {
    // The spectator's window reads the game with the centre's session, as a player's does.
    StartGame(WatchedGameParameters(game.number, QString::fromStdString(game.white.name),
                                    QString::fromStdString(game.black.name)),
              true);
}

// Unlike ReadLiveGames, this is silent on every failure. It signals only when there is greeting
// text.
void CentreSession::GreetLiveGames() {
    if (!Connected())
        return;
    const TPageReply reply = m_poster(m_siteUrl + QLatin1String(ServerPage::LiveGames),
                                      LiveGameList::Body(UserCode()), TKTLogin::kTimeOut);
    if (SessionRefused(reply) || !reply.ok || reply.status >= 400)
        return;
    m_liveGames = LiveGameList::Read(reply.body);
    if (const QString text = LiveGameList::GreetingText(m_liveGames); !text.isEmpty())
        emit LiveGamesWaiting(text);
}

void CentreSession::SetRatingControl(const TimeControl &control) {
    const auto speed = SpeedClassing::SpeedClassOf(control);
    // A control with no speed class leaves RatingClass empty.
    m_ktlog.RatingClass = speed ? std::string(SpeedClassing::Key(*speed)) : std::string();
}

QString CentreSession::RatingText(const TUser &user) const {
    return RatingWords::OfUser(user.Name, m_ktlog.RatingClass, user.Rating);
}

void CentreSession::ReadRanking(SpeedClassing::SpeedClass speed, long long page) {
    const QString caption = QString::fromUtf8(RankingNames.caption);
    const auto reply =
        PostAsPlayer(ServerPage::Ranking,
                    QtText(RequestBody::Ranking(SpeedClassing::Key(speed), page)), RankingNames);
    if (!reply)
        return;
    const auto read = RankingPage::Read(speed, reply->body);
    if (!read) {
        emit Told(caption, QStringLiteral("A resposta do servidor não é uma classificação."));
        return;
    }
    // m_ranking is replaced only by a page that was read.
    m_ranking = *read;
    QStringList items;
    for (const ArchiveLine::Ranked &player : m_ranking.players)
        items.append(RatingWords::Ranked(player));
    emit RankingRead(RankingPage::HeaderText(m_ranking), items);
}
