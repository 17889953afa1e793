// Every page of the game server, fed a series of requests on a fresh database with two
// players and a started game between them, so that bodies reach the pages' field reading
// and what the pages do with the values. Each input line is one request: a letter naming
// the page, then the body. Every request gets an HTTP status.

#include "accountpages.h"
#include "archivepages.h"
#include "browserform.h"
#include "challengepages.h"
#include "clock.h"
#include "fuzzinput.h"
#include "gamedatabase.h"
#include "gamepages.h"
#include "loginthrottle.h"
#include "passwordhasher.h"
#include "presencepages.h"
#include "presenceregister.h"
#include "relaypages.h"

#include <string>

namespace {

/// A clock that stands still: the pages' timing has no part in what a body does.
class StillClock : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::time_point(std::chrono::hours(1));
    }
    std::chrono::system_clock::time_point WallNow() const override {
        return std::chrono::system_clock::time_point(std::chrono::hours(1));
    }
};

/// Every page on its own database in memory.
struct Server {
    StillClock clock;
    GameDatabase database;
    LoginThrottle throttle{clock};
    PresenceRegister presence{clock};
    AccountPages accounts;
    PresencePages presencePages{database, presence};
    GameReferee referee{database, clock};
    RelayPages relay{database, referee};
    GamePages game{database, referee};
    ArchivePages archive{database, [] { return 0LL; }};
    ChallengeBoard challengeBoard{database, presence, clock, nullptr, [] { return true; }};
    ChallengePages challenges{challengeBoard};

    explicit Server(const PasswordHasher &hasher) : accounts(database, hasher, throttle) {
        presencePages.SetChallenges(&challengeBoard);
    }
};

/// The cheapest hasher, and the hash of "senha" made with it once.
const PasswordHasher &Hasher() {
    static const PasswordHasher hasher(PasswordHasher::Cost::Minimal);
    return hasher;
}
const std::string &PasswordHash() {
    static const std::string hash = *Hasher().Hash("senha");
    return hash;
}

PageReply Answer(Server &server, char page, std::string_view body) {
    switch (page) {
    case 'L':
        return server.accounts.Login(body, "127.0.0.1");
    case 'R':
        return server.accounts.Register(DecodeBrowserForm(body));
    case 'O':
        return server.presencePages.Logs(body);
    case 'G':
        return server.presencePages.Games(body);
    case 'A':
        return server.relay.Append(body);
    case 'E':
        return server.relay.Read(body);
    case 'P':
        return server.game.Poll(body);
    case 'S':
        return server.game.SetMove(body);
    case 'C':
        return server.game.SetCommand(body);
    case 'K':
        return server.game.Clock(body);
    case 'H':
        return server.archive.History(body);
    case 'N':
        return server.archive.GamePgn(body);
    case 'M':
        return server.archive.HistoryPgn(body);
    case 'Y':
        return server.archive.Ratings(body);
    case 'D':
        return server.challenges.Act(body);
    default:
        return server.game.TimeOver(body);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Server server(Hasher());
    FUZZ_CHECK(server.database.Open(":memory:"));
    int white = 0;
    int black = 0;
    FUZZ_CHECK(server.database.AddUser("ana", "Ana", PasswordHash(), &white) ==
               GameDatabase::Outcome::Done);
    FUZZ_CHECK(server.database.AddUser("bia", "Bia", PasswordHash(), &black) ==
               GameDatabase::Outcome::Done);
    FUZZ_CHECK(server.database.CreateStartedGame(white, black) == GameDatabase::Outcome::Done);

    std::string_view requests = FuzzText(data, size);
    while (!requests.empty()) {
        const std::string_view line = requests.substr(0, requests.find('\n'));
        requests.remove_prefix(std::min(requests.size(), line.size() + 1));
        if (line.empty())
            continue;
        const PageReply reply = Answer(server, line[0], line.substr(1));
        FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
    }
    return 0;
}
