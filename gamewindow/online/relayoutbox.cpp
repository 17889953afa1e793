/*
 * Keeps the own lines given for the relay until the relay is seen holding them, and hands out one
 * request at a time for the caller to carry out. Give queues a line in wire form under a serial.
 * Within a round begun by BeginRound, Next serves reads and the front line, while NextUrgent may
 * write the newest line alongside. WriteAnswered and ReadAnswered feed results back: a stored or
 * read-back line leaves m_pending, a refused one moves to m_refused, and a write with no clear
 * answer stays in doubt until an empty read settles it.
 */
#include "relayoutbox.h"

#include "relayline.h"
#include "relayrefusal.h"
#include "wiretext.h"

#include <algorithm>

// Reasons RelayRefusal::ClosesGame accepts mean the whole game is closed; any other reason refuses
// only the one line.
RelayWriteReply ConflictReply(const QString &reason) {
    return RelayRefusal::ClosesGame(Utf8(reason)) ? RelayWriteReply::GameClosed
                                                  : RelayWriteReply::LineRefused;
}

void RelayOutbox::Give(const QString &line) {
    // The serial is taken even for a line refused at once, so serials keep rising in the order
    // lines were given.
    const int serial = m_nextSerial++;
    // Once the game is closed a new line is not queued and goes straight to the refused list.
    if (m_gameClosed) {
        m_refused.push_back(
            {QtText(RelayLine::WireForm(Utf8(line))), RelayLineRefusal::GameClosed});
        return;
    }
    m_pending.push_back({QtText(RelayLine::WireForm(Utf8(line))), serial});
}

// A new round number lets lines tried in the last round be written again, and resetting the read
// count gives each round its own limit of fruitless reads.
void RelayOutbox::BeginRound(bool poll) {
    ++m_round;
    m_roundOver = false;
    m_pollWanted = poll;
    m_readsWithoutProgress = 0;
}

RelayRequest RelayOutbox::Request(RelayRequest::Kind kind) {
    RelayRequest request;
    request.kind = kind;
    request.id = m_nextRequest++;
    return request;
}

RelayRequest RelayOutbox::Next() {
    // Only one round request is out at a time, and nothing is handed out after EndSession or once
    // the round is over; an empty request means nothing to do now.
    if (m_sessionEnded || m_roundOver || m_request != 0)
        return {};
    // A write in doubt is settled by reading the relay before anything else is written, so
    // that no later line can overtake it.
    if (m_pollWanted || AnyInDoubt()) {
        RelayRequest read = Request(RelayRequest::Kind::Read);
        // The read starts after the lines already received: with 7 received it asks from index 7.
        read.from = m_received.size();
        m_request = read.id;
        return read;
    }
    if (m_pending.empty() || m_gameClosed)
        return {};
    Pending &front = m_pending.front();
    // A front line still being written, for instance by NextUrgent, holds back the lines after it,
    // which keeps own lines in order on the relay.
    if (front.state != LineState::Waiting)
        return {};
    if (front.round == m_round) {
        // Written once this round already: a server that answers without storing is not
        // asked again until the next round.
        m_roundOver = true;
        return {};
    }
    const RelayRequest write = Write(front);
    m_request = write.id;
    return write;
}

RelayRequest RelayOutbox::NextUrgent() {
    // Only the newest line is written urgently, only while it still waits, and with only one
    // urgent request at a time.
    if (m_sessionEnded || m_gameClosed || m_urgentRequest != 0 || m_pending.empty())
        return {};
    Pending &last = m_pending.back();
    if (last.state != LineState::Waiting)
        return {};
    const RelayRequest write = Write(last);
    m_urgentRequest = write.id;
    return write;
}

RelayRequest RelayOutbox::Write(Pending &line) {
    RelayRequest write = Request(RelayRequest::Kind::Write);
    write.line = line.line;
    line.state = LineState::Writing;
    line.request = write.id;
    line.round = m_round;
    // The written line is also recorded as unseen, so a later read showing it can clear it
    // whatever the write's answer turns out to be.
    m_unseen.push_back({line.line, line.serial});
    return write;
}

void RelayOutbox::WriteAnswered(int id, RelayWriteReply reply, const QString &serverReason) {
    // An answer must match the outstanding round or urgent request id; a zero or stale id is
    // ignored, and the matching slot is freed.
    const bool ofRound = id != 0 && id == m_request;
    if (!ofRound && (id == 0 || id != m_urgentRequest))
        return;
    (ofRound ? m_request : m_urgentRequest) = 0;
    const auto written = std::find_if(m_pending.begin(), m_pending.end(), [id](const Pending &p) {
        return p.state == LineState::Writing && p.request == id;
    });
    // A read-back made meanwhile may already have shown the line.
    if (written == m_pending.end())
        return;
    switch (reply) {
    case RelayWriteReply::Stored:
        RemovePending(written->serial);
        return;
    case RelayWriteReply::Malformed:
        Refuse(written->serial, RelayLineRefusal::Malformed);
        return;
    case RelayWriteReply::LineRefused:
        // Only this line: the game goes on, and so do the lines given after it.
        Refuse(written->serial, RelayLineRefusal::LineRefused, serverReason);
        return;
    case RelayWriteReply::GameClosed:
        m_gameClosed = true;
        Refuse(written->serial, RelayLineRefusal::GameClosed);
        RefuseWaitingWhenClosed();
        return;
    case RelayWriteReply::Answered:
    case RelayWriteReply::NoAnswer:
        written->state = LineState::InDoubt;
        written->answered = reply == RelayWriteReply::Answered;
        // doubtSince is the next request id to be issued, so only a read requested after this
        // answer (id at least this value) can prove the line absent.
        written->doubtSince = m_nextRequest;
        // A server that answered is up: its read-back can follow at once.
        if (reply == RelayWriteReply::NoAnswer && ofRound)
            m_roundOver = true;
        return;
    }
}

void RelayOutbox::ReadAnswered(int id, const QStringList &lines) {
    if (id == 0 || id != m_request)
        return;
    m_request = 0;
    m_pollWanted = false;
    // Every line read is kept, which sets where the next read starts, and is checked against own
    // lines not yet seen.
    for (const QString &line : lines) {
        m_received.append(line);
        Notice(line);
    }
    if (lines.isEmpty()) {
        SettleDoubts(id);
        return;
    }
    // The relay may hold more than one reply brings: only a read that comes back empty
    // proves a line in doubt absent.
    if (AnyInDoubt() && ++m_readsWithoutProgress >= MaximumReadsWithoutProgress)
        m_roundOver = true;
}

void RelayOutbox::ReadFailed(int id) {
    if (id == 0 || id != m_request)
        return;
    m_request = 0;
    // A failed read ends the round; any line still in doubt makes the next round start with a read
    // again.
    m_roundOver = true;
}

void RelayOutbox::EndSession() {
    // Zeroing the request ids makes any answer that arrives after the session ended be ignored.
    m_sessionEnded = true;
    m_request = 0;
    m_urgentRequest = 0;
}

bool RelayOutbox::HasLineToWriteNow() const {
    if (m_sessionEnded || m_gameClosed || AnyInDoubt())
        return false;
    return std::any_of(m_pending.begin(), m_pending.end(), [](const Pending &p) {
        // Only a waiting line never written (round still below zero) counts; one already tried
        // waits for the next round's Next.
        return p.state == LineState::Waiting && p.round < 0;
    });
}

bool RelayOutbox::StillPending(int id) const {
    // Only lines written at least once (round not below zero) are matched against the request id.
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [id](const Pending &p) { return p.round >= 0 && p.request == id; });
}

bool RelayOutbox::AnyInDoubt() const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [](const Pending &p) { return p.state == LineState::InDoubt; });
}

RelayOutbox::Pending *RelayOutbox::Find(int serial) {
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [serial](const Pending &p) { return p.serial == serial; });
    return found == m_pending.end() ? nullptr : &*found;
}

void RelayOutbox::RemovePending(int serial) {
    std::erase_if(m_pending, [serial](const Pending &p) { return p.serial == serial; });
}

void RelayOutbox::RemoveUnseen(int serial) {
    std::erase_if(m_unseen, [serial](const Unseen &u) { return u.serial == serial; });
}

void RelayOutbox::Refuse(int serial, RelayLineRefusal reason, const QString &serverReason) {
    if (const Pending *line = Find(serial))
        m_refused.push_back({line->line, reason, serverReason});
    RemovePending(serial);
    RemoveUnseen(serial);
}

void RelayOutbox::Notice(const QString &line) {
    // Own lines reach the relay in the order they were written, and the opponent's lines
    // never equal them (they carry the other player's number), so the earliest written line
    // not yet seen that equals it is the one stored there.
    const auto seen = std::find_if(m_unseen.begin(), m_unseen.end(),
                                   [&line](const Unseen &u) { return u.line == line; });
    if (seen == m_unseen.end())
        return;
    const int serial = seen->serial;
    m_unseen.erase(seen);
    // A line answered Stored has already left m_pending but is still unseen; its read-back only
    // clears the unseen entry and is not counted as progress.
    if (Find(serial)) {
        RemovePending(serial);
        m_readsWithoutProgress = 0;
    }
}

void RelayOutbox::SettleDoubts(int id) {
    // The serials are collected first because Refuse removes lines from m_pending.
    std::vector<int> absent;
    for (const Pending &line : m_pending)
        if (line.state == LineState::InDoubt && line.doubtSince <= id)
            absent.push_back(line.serial);
    for (const int serial : absent) {
        Pending &line = *Find(serial);
        RemoveUnseen(serial);
        m_readsWithoutProgress = 0;
        // Only writes the server answered count toward MaximumUnstoredAnswers; a line that got no
        // answer goes back to waiting without counting.
        if (line.answered && ++line.unstoredAnswers >= MaximumUnstoredAnswers) {
            Refuse(serial, RelayLineRefusal::NotStored);
            continue;
        }
        line.state = LineState::Waiting;
    }
    RefuseWaitingWhenClosed();
}

// SettleDoubts and the GameClosed answer both call this; lines being written or in doubt are left
// to their own answers or reads.
void RelayOutbox::RefuseWaitingWhenClosed() {
    if (!m_gameClosed)
        return;
    std::vector<int> waiting;
    for (const Pending &line : m_pending)
        if (line.state == LineState::Waiting)
            waiting.push_back(line.serial);
    for (const int serial : waiting)
        Refuse(serial, RelayLineRefusal::GameClosed);
}
