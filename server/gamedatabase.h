#pragma once

#include "gameending.h"
#include "relaycache.h"
#include "sqliteconnection.h"
#include "timecontrol.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// An account.
struct UserRecord {
    int code = 0;
    std::string login;
    std::string name;
    std::string passwordHash;
    /// Disabled by the server's administrator: the account cannot log in.
    bool disabled = false;
    /// The password is a one-time password the administrator gave: the next login must
    /// change it.
    bool mustChangePassword = false;
};

/// An account as the administrator's list shows it.
struct AccountSummary {
    int code = 0;
    std::string login;
    std::string name;
    bool disabled = false;
    /// When the account was made, "AAAA-MM-DD HH:MM:SS" UTC.
    std::string created;
};

/// How far two players have come with a game.
enum class GameStage {
    /// The inviting player (white) waits for the invited one (black).
    Invited = 0,
    /// The invited player accepted and started the game window (step 1).
    Accepted = 1,
    /// The inviting player's centre saw the acceptance and started its window (step 4).
    Started = 2,
    /// Cancelled by either player before it was played.
    Cancelled = 3,
};

/// Which player of a game, as the game pages number them.
enum class Side { White = 1, Black = 2 };

/// The result of a game aborted because a side did not make its first move in time.
inline constexpr int AbortedResult = 3;

/// A game between two users.
struct GameRecord {
    int number = 0;
    /// The user who invited; plays white.
    int white = 0;
    /// The user who was invited; plays black.
    int black = 0;
    GameStage stage = GameStage::Invited;
    /// Nothing while playing; 0 a draw, 1 white won, 2 black won, AbortedResult when a
    /// first move was not made in time and the game counts for nothing.
    std::optional<int> result;
    /// The side that interrupted the game, if one did.
    std::optional<Side> interruptedBy;
    /// The time control agreed at the invitation; none for a game without a clock.
    TimeControl control;
    /// Whether the result was decided by the server's clock: the loser's time ran out.
    bool timedOut = false;
    /// Whether the game counts for the players' ratings: both agreed to it, with a clock.
    bool rated = false;
    /// A move resent through the game pages that the opponent's poll has not taken yet, by
    /// the side that resent it: [0] white's, [1] black's.
    bool resentWaiting[2] = {false, false};

    /// True once both players may send relay lines and game page requests.
    bool Playing() const { return stage == GameStage::Accepted || stage == GameStage::Started; }
};

/// A move resent through the game pages, waiting for the opponent's poll.
struct PendingMove {
    std::string move;
    long long usedMilliseconds = 0;
};

/// A relay line with the server's time when it was stored, in milliseconds since 1970 UTC;
/// nothing for a line stored before the server kept the time.
struct StampedLine {
    std::string line;
    std::optional<long long> storedMs;
    /// For a line that completed a move: the mover's time left on the server's clock after
    /// it (with a time limit), or its whole time used (without one); nothing for the other
    /// lines and for lines stored before the server kept it.
    std::optional<long long> clockMs;
};

/// How and when a game's end is stored with its result or interruption.
struct GameFinish {
    GameEnding ending = GameEnding::Adjudication;
    /// When the game ended, in milliseconds since 1970 UTC; nothing for the file's own time.
    std::optional<long long> atMs;
};

/// A login's session as stored: a hash of its token (never the token), its user, and when
/// it ends, in seconds since 1970 UTC.
struct StoredSession {
    std::string tokenHash;
    int code = 0;
    long long expires = 0;
};

/// The server's one database file: accounts, games, relay lines and sessions. Every call is
/// thread-safe and every change is committed (and synced to disk) before the call returns,
/// so a reply never announces something a crash could lose. SQL only with bound parameters.
class GameDatabase {
public:
    /// What a change did.
    enum class Outcome {
        Done,
        /// The user, game or line does not exist.
        NotFound,
        /// The change does not fit the current state (taken login, wrong stage, full relay).
        Refused,
        /// The database failed (disk full, file damaged).
        Failed,
    };

    /// The most lines one game's relay keeps; a chess game needs a few hundred.
    static constexpr int MaximumRelayLines = 5000;
    /// The most text one game's relay keeps; a chess game needs a few tens of kilobytes.
    static constexpr std::size_t MaximumRelayBytes = 1024 * 1024;
    /// The most text one read of a relay returns (at least one line); the reader asks again
    /// from where it stopped.
    static constexpr std::size_t MaximumReadBytes = 64 * 1024;

    /// Opens or creates the file and its tables; false with ErrorText set when that fails,
    /// a file that fails SQLite's quick integrity check included.
    /// ":memory:" gives a database that lives only as long as this object.
    bool Open(const std::string &path);
    /// Why Open failed.
    const std::string &ErrorText() const { return m_error; }
    /// Whether the file answers a read now; false when the disk or the file fails.
    bool Answers();

    /// Creates an account; Refused when the login is taken (logins are compared by
    /// LoginKey, and an old login also ignoring ASCII case) or another account's name sounds
    /// the same (names are compared by NameKey).
    Outcome AddUser(std::string_view login, std::string_view name, std::string_view passwordHash,
                    int *code = nullptr);
    /// Whether an account has a name that sounds the same (the same NameKey).
    bool NameTaken(std::string_view name);
    /// Whether another account has a name that sounds the same as this account's: only
    /// accounts made before such names were refused.
    bool NameShared(int code);
    /// The account whose login is this one, spelled the same or with the same LoginKey.
    std::optional<UserRecord> UserByLogin(std::string_view login);
    /// The account with this code.
    std::optional<UserRecord> UserByCode(int code);

    /// The accounts whose login or name holds `text` (ignoring ASCII case), every account
    /// for an empty text, by code; nothing on failure.
    std::optional<std::vector<AccountSummary>> FindAccounts(std::string_view text);
    /// Disables or re-enables an account; disabling also forgets its stored sessions, in the
    /// same commit. NotFound without the account.
    Outcome SetDisabled(int code, bool disabled);
    /// Whether the account is marked disabled; read from the file each time, so that a change
    /// another process made is seen at once. A read that fails counts as not disabled.
    bool AccountDisabled(int code);
    /// Gives an account a new display name; Refused when another account's name sounds the
    /// same (the same NameKey), NotFound without the account.
    Outcome Rename(int code, std::string_view name);
    /// Stores a new password hash, and whether the next login must change that password.
    Outcome SetPassword(int code, std::string_view passwordHash, bool mustChange);

    /// Invitations a user may have waiting or accepted but not started at once; a person
    /// invites a few players at a time.
    static constexpr int MaximumOpenInvitations = 10;
    /// Invitations a user may send in an hour: more than anyone plays.
    static constexpr int MaximumInvitationsPerHour = 60;

    /// The most games an account may have unfinished at once: the invitations it sent that
    /// wait for an answer and the games it plays that are not over. Each may fill a relay,
    /// so this bounds what an account (or a few in collusion) can hold open on the disk.
    static constexpr int MaximumUnfinishedGames = 10;
    /// How many unfinished games (as MaximumUnfinishedGames counts them) the account has.
    int UnfinishedGamesOf(int code);

    /// Records white's invitation to black. NotFound when either user is missing; Refused
    /// when they already have an open game (invited, or accepted and not over) in either
    /// direction, or
    /// white has MaximumOpenInvitations open or sent MaximumInvitationsPerHour in the last
    /// hour, or MaximumUnfinishedGames unfinished. `control` is the time control the
    /// invitation proposes, `rated` whether it asks for a rated game (only a game with a
    /// clock can be one), `privateGame` whether only its players may find it among the
    /// games being played.
    Outcome CreateInvitation(int white, int black, int *number = nullptr,
                             const TimeControl &control = {}, bool rated = false,
                             bool privateGame = false);
    /// Makes the game an accepted open challenge became, directly in the Started stage: both
    /// centres start their windows from the challenge, so no presence line shows it as an
    /// invitation. Refused when the two have an open game, or either has
    /// MaximumUnfinishedGames unfinished.
    Outcome CreateChallengeGame(int white, int black, int *number, const TimeControl &control,
                                bool rated);
    /// Makes a game directly in the Started stage, for tools that prepare a database.
    Outcome CreateStartedGame(int white, int black, int *number = nullptr);
    /// The name under which the file keeps the number of a finished game's rematch, followed
    /// by the finished game's number.
    static constexpr std::string_view RematchNamePrefix = "rematch_of_";
    /// Makes the rematch of a finished game, in one commit with the note that it has one:
    /// a game both players have started, with the colours swapped, the same time control and
    /// the same rated choice. Refused when the game is not over (a result or an
    /// interruption), already has its rematch, or either player has MaximumUnfinishedGames
    /// unfinished; NotFound without the game.
    Outcome CreateRematch(int finished, int *number = nullptr);
    /// The number of a finished game's rematch, once made.
    std::optional<int> RematchOf(int finished);
    /// The game with this number.
    std::optional<GameRecord> Game(int number);
    /// Whether the game's players made it private at the invitation; nothing when that
    /// cannot be read.
    std::optional<bool> PrivateGame(int number);
    /// The user's games that are still invitations or accepted but not yet started by white,
    /// and not over (an accepted game may end, or be aborted, before white's window starts).
    std::vector<GameRecord> OpenGamesOf(int code);
    /// The users the user has invited (to any game, cancelled ones too) or has played (a
    /// game that was accepted): those the user chose, never those who only invited the user.
    std::set<int> PartnersOf(int code);
    /// Games accepted and not yet ended; 0 when the count fails.
    std::size_t LiveGameCount();
    /// Whether the file would take a write now; waits as long as a write would.
    bool TakesWrites();
    /// Moves a game from one stage to the next; Refused when it is not in `from`.
    Outcome ChangeStage(int number, GameStage from, GameStage to);
    /// Moves an invitation to the Accepted stage. The game keeps its time control only when
    /// `confirmed` is the same; otherwise it is played without a clock, as the accepting
    /// player was told; likewise it stays rated only when it keeps its clock and
    /// `ratedConfirmed`. Refused when the game is no invitation, or when the accepting player
    /// has MaximumUnfinishedGames unfinished.
    Outcome AcceptInvitation(int number, const TimeControl &confirmed, bool ratedConfirmed = false);
    /// Cancels an invitation nobody accepted yet; Refused once it was accepted (an accepted
    /// game is being played and ends as games do), so an acceptance and a cancellation that
    /// race cannot both succeed.
    Outcome Cancel(int number);
    /// A value the server keeps for itself (its last serving time, its clock speed).
    std::optional<long long> ServerValue(std::string_view name);
    /// Stores a value the server keeps for itself.
    Outcome SetServerValue(std::string_view name, long long value);
    /// How many games the file holds; nothing on failure.
    std::optional<long long> GameCount();
    /// Cancels the invitations the user sent or received that nobody accepted yet.
    Outcome CancelInvitationsOf(int code);
    /// Records the result of a game being played, `timedOut` when the server's clock decided
    /// it, and how it ended; a rated game's players are rated in the same commit. Refused
    /// when it already has one or was interrupted.
    Outcome SetResult(int number, int result, bool timedOut = false, const GameFinish &finish = {});
    /// Records that one side interrupted a game being played and not yet over.
    Outcome SetInterrupted(int number, Side side, std::optional<long long> atMs = std::nullopt);

    /// A game being played (accepted, not over, not interrupted) and how many relay lines
    /// it holds.
    struct PlayedGame {
        int number = 0;
        long long lines = 0;
    };
    /// Every game being played; nothing on failure.
    std::optional<std::vector<PlayedGame>> GamesBeingPlayed();
    /// A game being played as the list of live games shows it.
    struct LiveGame {
        int number = 0;
        int white = 0;
        std::string whiteName;
        int black = 0;
        std::string blackName;
        TimeControl control;
        /// Moves made so far by both sides.
        int plies = 0;
    };
    /// The games being played that `caller` may find: the caller's own first, then the
    /// others their players did not make private, each part by number, at most `limit` in
    /// all; nothing on failure.
    std::optional<std::vector<LiveGame>> LiveGamesSeenBy(int caller, std::size_t limit);
    /// The games `player` is playing, private ones included, by number, at most `limit`;
    /// nothing on failure.
    std::optional<std::vector<LiveGame>> LiveGamesOf(int player, std::size_t limit);
    /// The relay bytes each account wrote from `sinceMs` (milliseconds since 1970 UTC) on,
    /// by the games' codes and the lines' senders (the names are black's); nothing on
    /// failure.
    std::optional<std::map<int, std::size_t>> RelayBytesSince(long long sinceMs);
    /// The invitations that wait for an answer; nothing on failure.
    std::optional<std::vector<int>> WaitingInvitations();
    /// Records the result of a game being played only while its relay still holds `lines`
    /// lines, so that a line stored meanwhile keeps the game going; Refused otherwise.
    Outcome SetResultIfUnchanged(int number, int result, bool timedOut, long long lines,
                                 GameEnding ending);

    /// Appends one line to a game's relay, and with it, in the same commit, the result the
    /// line ends the game with, if any, how it ended (`ending`; an adjudication when not
    /// given) and the rating of a rated game's players. Refused when the game is not being
    /// played or its relay is full (MaximumRelayLines or MaximumRelayBytes). `storedMs` is the
    /// server's time of the line, kept with it for the game's clock; `clockMs` the reading
    /// of the mover's clock for a line that completed a move (StampedLine::clockMs).
    Outcome AppendRelayLine(int game, std::string_view line,
                            std::optional<int> result = std::nullopt,
                            std::optional<long long> storedMs = std::nullopt,
                            std::optional<long long> clockMs = std::nullopt,
                            std::optional<GameEnding> ending = std::nullopt);
    /// The relay lines of a game from position `from` (counted from 0), as many as fit in
    /// MaximumReadBytes; nothing on failure.
    std::optional<std::vector<std::string>> RelayLines(int game, long long from);
    /// Every relay line of a game with its time, for rebuilding the game's board and clock;
    /// nothing on failure.
    std::optional<std::vector<StampedLine>> StampedRelayLines(int game);

    /// Keeps a side's resent move until the opponent's next poll takes it.
    Outcome StoreMove(int game, Side side, std::string_view move, long long usedMilliseconds,
                      std::string_view position);
    /// The side's waiting move, taken so that it is delivered once.
    std::optional<PendingMove> TakeMove(int game, Side side);

    /// Stores a new session in place of the earlier ones of its user, and forgets every
    /// session ended by `now` (seconds since 1970 UTC); both in one commit.
    Outcome BeginSession(const StoredSession &session, long long now);
    /// Moves the end of a stored session; NotFound when it has ended meanwhile.
    Outcome ExtendSession(std::string_view tokenHash, long long expires);
    /// Forgets a session.
    Outcome EndSession(std::string_view tokenHash);
    /// Forgets the sessions ended by `now` and returns the others; nothing on failure.
    std::optional<std::vector<StoredSession>> LiveSessions(long long now);

    /// Runs `work` with the file's connection under the database's lock, for the readers
    /// of tables this class does not serve itself (the archive's pages).
    template <typename Work> auto WithConnection(Work work) {
        std::lock_guard lock(m_mutex);
        return work(m_connection);
    }

private:
    /// The games being played that meet `condition` (SQL after WHERE, with ?1 `caller` and
    /// ?2 `limit`, ordered and limited there).
    std::optional<std::vector<LiveGame>> LiveGames(std::string_view condition, int caller,
                                                   std::size_t limit);
    /// Runs SQLite's quick integrity check; false with ErrorText set when the file is damaged.
    bool PassesQuickCheck();
    /// Brings a file of an older layout to LayoutVersion.
    bool Upgrade();
    /// Adds the key column `column` to users, indexed as `index`, and fills it with `key`
    /// of each account's `source` column, inside the upgrade's transaction.
    bool AddKeyColumn(const char *column, const char *index, const char *source,
                      std::string (*key)(std::string_view));
    /// Writes each account's name key again where NameKey now gives another.
    bool RefreshNameKeys();
    /// What a stepped change of the user `code` did: Done when it changed the row, else
    /// Refused or NotFound as the user exists or not. The caller holds the mutex.
    Outcome UserChange(const SqliteStatement &change, int code);
    /// Stores how and when the game whose result or interruption was just recorded ended,
    /// and rates the players of a rated game with a result; the caller holds the mutex
    /// inside a transaction.
    bool RecordFinish(int number, const GameFinish &finish);
    /// Forgets the sessions ended by `now`; the caller holds the mutex.
    bool DropEndedSessions(long long now);
    /// `challenge`: both players' unfinished games are counted, and the start is logged.
    Outcome CreateGame(int white, int black, GameStage stage, int *number,
                       const TimeControl &control = {}, bool rated = false,
                       bool privateGame = false, bool challenge = false);
    /// Stores a new game's row, and its private mark with `privateGame`; the caller holds the
    /// mutex, has checked the players, and keeps the two in one transaction.
    Outcome InsertGame(int white, int black, GameStage stage, int *number,
                       const TimeControl &control, bool rated, bool privateGame);
    /// Writes a game's start, with its players and clock, to the server's log; the caller
    /// holds the mutex.
    void LogStart(int number);
    /// UnfinishedGamesOf for a caller that holds the mutex; nothing on failure.
    std::optional<int> CountUnfinished(int code);
    /// Stores one relay line; the caller holds the mutex.
    Outcome InsertRelayLine(int game, std::string_view line, std::optional<long long> storedMs,
                            std::optional<long long> clockMs);
    std::optional<GameRecord> ReadGame(int number);
    /// Runs `read` on the reading connection, under its own lock, so that it never waits
    /// for a commit syncing the disk: in write-ahead-log mode a reader sees every commit
    /// made before it began. A database in memory is read under the main lock.
    template <typename Read> auto ReadApart(Read read) {
        if (m_readerOpen) {
            std::lock_guard lock(m_readerMutex);
            return read(m_reader);
        }
        std::lock_guard lock(m_mutex);
        return read(m_connection);
    }

    std::mutex m_mutex;
    SqliteConnection m_connection;
    /// The connection for the reads most pages make (a game's record, its relay lines with
    /// their times, a value the server keeps), which would otherwise queue behind writes.
    std::mutex m_readerMutex;
    SqliteConnection m_reader;
    bool m_readerOpen = false;
    RelayCache m_relayCache;
    std::string m_error;
};
