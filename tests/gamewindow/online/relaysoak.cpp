#include "relaysoak.h"

#include "relayline.h"
#include "relayoutbox.h"
#include "wiretext.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <queue>
#include <random>

namespace RelaySoak {

namespace {

/// Simulated time is counted in steps; a client polls every `PollPeriod` steps and gives
/// up on a request after `TimeOut`. A request reaches the server before its time-out, if at
/// all; its reply may come later than that.
constexpr long long PollPeriod = 10;
constexpr long long TimeOut = 50;
/// How long the server holds a waiting read that finds no line; the client gives up on one
/// after this and its time-out.
constexpr long long HeldWait = 200;
/// A game still unfinished after this long is stuck.
constexpr long long TimeLimit = 2'000'000;

/// How rough one game's network and server are; each game draws its own.
struct Roughness {
    double dropRequest = 0;
    double dropReply = 0;
    double cutReply = 0;
    double duplicateReply = 0;
    double lateReply = 0;
    double shortRead = 0;
    /// A server that answers a stored write with an empty page instead of "OK".
    bool answersWithoutOk = false;
    /// Clients whose reads wait for a line, held by the server, and cut by the player's lines.
    bool waitingReads = false;
};

/// Something that happens at a moment of the simulation.
struct Event {
    enum class Kind { Poll, Arrive, Answer, Deadline, WaitEnd };
    long long time = 0;
    long long order = 0;
    Kind kind = Kind::Poll;
    int client = 0;
    RelayRequest request = {};
    /// A read that the server may hold until a line comes.
    bool wait = false;
    /// Answer: whether the reply came whole; for a write its outcome, for a read its lines.
    bool whole = false;
    RelayWriteReply written = RelayWriteReply::NoAnswer;
    QStringList lines = {};

    bool operator>(const Event &other) const {
        return time != other.time ? time > other.time : order > other.order;
    }
};

/// One player's window: its outbox, the lines it gave, and how far its game has gone.
struct Client {
    int player = 0;
    RelayOutbox outbox;
    QStringList given; ///< in wire form, in the order given
    bool inRound = false;
    int waitingFor = 0;   ///< the round's request waiting for its reply
    bool holding = false; ///< that request is a waiting read
    int pliesGiven = 0;
    qint64 used = 0;
    /// How many lines read the player has looked at, and what it found in them.
    qsizetype looked = 0;
    int opponentMoves = 0;
    int movesThought = 0; ///< the opponent's moves the player has thought about
    bool opponentEnded = false;
};

/// The relay server: its lines, who wrote each, and when it is down for a restart.
struct Server {
    QStringList lines;
    std::vector<int> writers;
    std::vector<std::pair<long long, long long>> restarts; ///< from, until
    std::vector<Event> held; ///< the waiting reads held, as they arrived
    bool Down(long long time) const {
        for (const auto &[from, until] : restarts)
            if (time >= from && time < until)
                return true;
        return false;
    }
};

const std::array<const char *, 10> kNames = {
    "Ana Maria",       "João", "José da Silva", "Inês", "Conceição Araújo", "Zé", "Gonçalo Antônio",
    "Lúcia de Fátima", "Bia",  "Ângela Núñez"};

class Game {
public:
    explicit Game(std::uint64_t seed) : m_random(seed) {
        m_rough.dropRequest = Chance(0.25);
        m_rough.dropReply = Chance(0.25);
        m_rough.cutReply = Chance(0.2);
        m_rough.duplicateReply = Chance(0.2);
        m_rough.lateReply = Chance(0.2);
        m_rough.shortRead = Chance(0.5);
        m_rough.answersWithoutOk = Coin(0.5);
        // Taken from the seed, not drawn: the games without waiting reads play the very
        // schedules they played before there were any.
        m_rough.waitingReads = seed % 3 == 0;
        m_plies = Between(1, 24);
        m_names = {Name(), Name()};
        for (int restart = Between(0, 3); restart > 0; --restart) {
            const long long from = Between(0, 3000);
            m_server.restarts.emplace_back(from, from + Between(20, 600));
        }
        for (int player = 0; player < 2; ++player) {
            m_clients[player].player = player;
            Schedule({.time = Between(0, PollPeriod), .kind = Event::Kind::Poll, .client = player});
        }
    }

    GameResult Play() {
        GameResult result;
        while (!m_events.empty()) {
            Event event = m_events.top();
            m_events.pop();
            m_now = event.time;
            if (m_now > TimeLimit) {
                result.failure = QStringLiteral("stuck: the game did not end");
                break;
            }
            Handle(event);
            if (m_healed && Settled())
                break;
            if (!m_healed && Finished())
                Heal();
        }
        result.requests = m_requests;
        result.heldReads = m_heldReads;
        result.cutReads = m_cutReads;
        result.lines = static_cast<int>(m_clients[0].given.size() + m_clients[1].given.size());
        if (result.failure.isEmpty())
            result.failure = Check();
        return result;
    }

private:
    double Chance(double most) { return std::uniform_real_distribution<double>(0, most)(m_random); }
    bool Coin(double p) { return std::bernoulli_distribution(p)(m_random); }
    long long Between(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(m_random);
    }
    QString Name() {
        const auto last = static_cast<long long>(kNames.size()) - 1;
        return QString::fromUtf8(kNames[static_cast<std::size_t>(Between(0, last))]);
    }
    QString Square() {
        return QChar(static_cast<char16_t>(u'A' + Between(0, 7))) + QString::number(Between(1, 8));
    }

    void Schedule(Event event) {
        event.order = m_order++;
        m_events.push(std::move(event));
    }

    void Handle(const Event &event) {
        Client &client = m_clients[event.client];
        switch (event.kind) {
        case Event::Kind::Poll:
            PlayTurn(client);
            StartRound(client, true);
            Schedule(
                {.time = m_now + PollPeriod, .kind = Event::Kind::Poll, .client = client.player});
            return;
        case Event::Kind::Arrive:
            Serve(event);
            return;
        case Event::Kind::Deadline:
            if (client.waitingFor == event.request.id)
                Answer(client, {.request = event.request});
            return;
        case Event::Kind::Answer:
            Answer(client, event);
            return;
        case Event::Kind::WaitEnd:
            EndWait(event);
            return;
        }
    }

    /// The player gives the next lines of the game once the opponent's last move is in.
    void PlayTurn(Client &client) {
        if (client.player == 1 && client.given.isEmpty()) {
            Give(client, QStringLiteral("Brancas=") + m_names[0]);
            Give(client, QStringLiteral("Pretas=") + m_names[1]);
        }
        ReadOpponent(client);
        // With waiting reads the player thinks a poll before answering a move, so that the
        // answer comes while the next read is held, and cuts it.
        if (m_rough.waitingReads && client.opponentMoves > client.movesThought) {
            client.movesThought = client.opponentMoves;
            return;
        }
        const int ply = client.player + 2 * client.pliesGiven;
        if (ply >= m_plies || client.opponentMoves < (ply + client.player) / 2 ||
            client.opponentEnded)
            return;
        const QString me = QString::number(client.player);
        // Draw offers come twice at times: a line equal to an earlier own line.
        if (Coin(0.15))
            Give(client, me + QStringLiteral("-EMPATE-"));
        client.used += Between(100, 90000);
        if (ply == m_plies - 1)
            Give(client, me + (Coin(0.5) ? QStringLiteral("-ABANDON-") : QStringLiteral("-MATE-")));
        else
            Give(client, me + QStringLiteral("-PLAY-") + Square() + Square() + QLatin1Char('-') +
                             QString::number(client.used));
        if (Coin(0.05))
            Give(client, me + QStringLiteral("-PROMOTION-") + QString::number(Between(1, 64)) +
                             QStringLiteral("-q-"));
        ++client.pliesGiven;
        StartRound(client, false);
    }

    void Give(Client &client, const QString &line) {
        client.outbox.Give(line);
        client.given.append(QtText(RelayLine::WireForm(Utf8(line))));
    }

    /// Counts the opponent's moves (its final line included) among the lines read since the
    /// last look.
    static void ReadOpponent(Client &client) {
        const QStringList &received = client.outbox.Received();
        const QString prefix = QString::number(1 - client.player) + QLatin1Char('-');
        for (; client.looked < received.size(); ++client.looked) {
            const QString &line = received[client.looked];
            if (!line.startsWith(prefix))
                continue;
            const QStringView command = QStringView(line).mid(prefix.size());
            if (command == u"ABANDON-" || command == u"MATE-")
                client.opponentEnded = true;
            if (!command.startsWith(u"EMPATE-") && !command.startsWith(u"PROMOTION-"))
                ++client.opponentMoves;
        }
    }

    void StartRound(Client &client, bool poll) {
        // The player's line cuts a waiting read: its reply, if it ever comes, is stale.
        if (client.inRound && client.holding && !poll && client.outbox.HasLineToWriteNow()) {
            client.outbox.ReadFailed(std::exchange(client.waitingFor, 0));
            client.holding = false;
            ++m_cutReads;
            Continue(client);
        }
        if (client.inRound)
            return;
        client.outbox.BeginRound(poll);
        client.inRound = true;
        Continue(client);
    }

    /// Makes the round's next request, or ends the round; a round that ends with a line
    /// given meanwhile is followed by another at once, as the relay component does.
    void Continue(Client &client) {
        const RelayRequest request = client.outbox.Next();
        if (request.kind == RelayRequest::Kind::Nothing) {
            client.inRound = false;
            if (client.outbox.HasLineToWriteNow())
                StartRound(client, false);
            return;
        }
        ++m_requests;
        client.waitingFor = request.id;
        // As the relay component: a read waits only while none of the player's lines does.
        client.holding = m_rough.waitingReads && request.kind == RelayRequest::Kind::Read &&
                         client.outbox.Waiting() == 0;
        Schedule({.time = m_now + TimeOut + (client.holding ? HeldWait : 0),
                  .kind = Event::Kind::Deadline,
                  .client = client.player,
                  .request = request});
        if (!m_healed && Coin(m_rough.dropRequest))
            return;
        Schedule({.time = m_now + Between(1, TimeOut - 1),
                  .kind = Event::Kind::Arrive,
                  .client = client.player,
                  .request = request,
                  .wait = client.holding});
    }

    /// The server takes a request and sends back its reply, unless it is down; a waiting
    /// read that finds no line is held until one is written or its wait ends.
    void Serve(const Event &arrival) {
        if (arrival.wait && !m_server.Down(m_now) &&
            arrival.request.from >= m_server.lines.size()) {
            m_server.held.push_back(arrival);
            ++m_heldReads;
            Schedule({.time = m_now + HeldWait,
                      .kind = Event::Kind::WaitEnd,
                      .client = arrival.client,
                      .request = arrival.request});
            return;
        }
        Reply(arrival);
    }

    /// The wait of a held read ends: it is answered with what the relay holds now.
    void EndWait(const Event &end) {
        const auto held =
            std::find_if(m_server.held.begin(), m_server.held.end(), [&end](const Event &e) {
                return e.client == end.client && e.request.id == end.request.id;
            });
        if (held == m_server.held.end())
            return;
        const Event arrival = *held;
        m_server.held.erase(held);
        Reply(arrival);
    }

    /// A line was written: every held read is answered with it. A restart cuts them.
    void WakeHeld() {
        for (const Event &arrival : std::exchange(m_server.held, {}))
            Reply(arrival);
    }

    void Reply(const Event &arrival) {
        Event reply{.time = m_now + 1,
                    .kind = Event::Kind::Answer,
                    .client = arrival.client,
                    .request = arrival.request};
        if (m_server.Down(m_now)) {
            Schedule(reply); // connection refused
            return;
        }
        reply.whole = true;
        if (arrival.request.kind == RelayRequest::Kind::Write) {
            m_server.lines.append(arrival.request.line);
            m_server.writers.push_back(arrival.client);
            reply.written =
                m_rough.answersWithoutOk ? RelayWriteReply::Answered : RelayWriteReply::Stored;
            WakeHeld();
        } else {
            reply.lines = m_server.lines.mid(arrival.request.from);
            // A server may send only the first lines; the reader asks again from there.
            if (!reply.lines.isEmpty() && !m_healed && Coin(m_rough.shortRead))
                reply.lines = reply.lines.mid(0, Between(1, reply.lines.size()));
        }
        if (!m_healed) {
            if (Coin(m_rough.dropReply))
                return;
            // A reply cut short is no reply: the client reads it as failed.
            reply.whole = !Coin(m_rough.cutReply);
            reply.time = m_now + (Coin(m_rough.lateReply) ? Between(TimeOut, 3 * TimeOut)
                                                          : Between(1, TimeOut / 2));
            if (Coin(m_rough.duplicateReply)) {
                Event again = reply;
                again.time += Between(0, TimeOut);
                Schedule(again);
            }
        }
        Schedule(reply);
    }

    /// Hands a reply (or the time-out) to the client; replies the outbox no longer waits
    /// for are handed on too, for it to ignore.
    void Answer(Client &client, const Event &event) {
        RelayOutbox &outbox = client.outbox;
        const int id = event.request.id;
        if (event.request.kind == RelayRequest::Kind::Write)
            outbox.WriteAnswered(id, event.whole ? event.written : RelayWriteReply::NoAnswer);
        else if (event.whole)
            outbox.ReadAnswered(id, event.lines);
        else
            outbox.ReadFailed(id);
        if (client.waitingFor != id)
            return;
        client.waitingFor = 0;
        client.holding = false;
        Continue(client);
    }

    bool Finished() {
        for (Client &client : m_clients) {
            ReadOpponent(client);
            if (client.opponentEnded)
                return true;
        }
        return false;
    }

    /// From now on the network neither loses nor delays anything and the server stays up.
    void Heal() {
        m_healed = true;
        m_server.restarts.clear();
    }

    bool Settled() const {
        for (const Client &client : m_clients)
            if (client.outbox.Waiting() > 0 || client.outbox.Received() != m_server.lines)
                return false;
        return true;
    }

    QString Check() {
        for (Client &client : m_clients) {
            const QString who =
                client.player == 0 ? QStringLiteral("white") : QStringLiteral("black");
            QStringList written;
            for (qsizetype i = 0; i < m_server.lines.size(); ++i)
                if (m_server.writers[static_cast<std::size_t>(i)] == client.player)
                    written.append(m_server.lines[i]);
            if (written != client.given)
                return who + QStringLiteral(" gave [") + client.given.join(QLatin1String(", ")) +
                       QStringLiteral("] but the relay holds [") +
                       written.join(QLatin1String(", ")) + QLatin1Char(']');
            if (client.outbox.Received() != m_server.lines)
                return who + QStringLiteral(" read [") +
                       client.outbox.Received().join(QLatin1String(", ")) +
                       QStringLiteral("] but the relay holds [") +
                       m_server.lines.join(QLatin1String(", ")) + QLatin1Char(']');
            if (!client.outbox.TakeRefused().empty())
                return who + QStringLiteral(" gave up a line");
        }
        return {};
    }

    std::mt19937_64 m_random;
    Roughness m_rough;
    int m_plies = 0;
    std::array<QString, 2> m_names;
    std::array<Client, 2> m_clients;
    Server m_server;
    std::priority_queue<Event, std::vector<Event>, std::greater<>> m_events;
    long long m_now = 0;
    long long m_order = 0;
    int m_requests = 0;
    int m_heldReads = 0;
    int m_cutReads = 0;
    bool m_healed = false;
};

} // namespace

GameResult PlayGame(std::uint64_t seed) {
    return Game(seed).Play();
}

RunResult PlayGames(std::uint64_t first, int count) {
    RunResult run;
    for (int game = 0; game < count; ++game) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(game);
        const GameResult result = PlayGame(seed);
        ++run.games;
        run.requests += result.requests;
        run.lines += result.lines;
        run.heldReads += result.heldReads;
        run.cutReads += result.cutReads;
        if (!result.failure.isEmpty()) {
            run.failingSeed = seed;
            run.failure = result.failure;
            break;
        }
    }
    return run;
}

} // namespace RelaySoak
