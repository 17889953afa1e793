#pragma once

#include "ktcomm.h"
#include "puzzlerating.h"
#include "puzzlestanding.h"

#include <QString>

#include <functional>
#include <map>

class SettingsStore;

/// The puzzle record of a logged-in player, kept by the game web server, which computes the
/// rating from its own copy of the puzzle file: this record reads the standing and reports
/// each outcome. No outcome is lost: until the server has taken it, it is kept in the settings
/// store of this machine ("exercicios.pendentes.<code>", "id:1" and "id:0" separated by
/// commas) and sent again, first after a short wait, and at the next start of the window.
/// Every failure is said in words. No widgets.
class ServerPuzzleRecord : public PuzzleRecord {
public:
    /// Runs `work` after `ms` milliseconds (a single-shot timer in the programs).
    using Later = std::function<void(int ms, std::function<void()> work)>;

    /// The record of `player` on the site `siteUrl`, read through `post`; the outcomes not yet
    /// taken are kept in `store`; retries are timed by `later`.
    ServerPuzzleRecord(PagePoster post, QString siteUrl, int player, SettingsStore &store,
                       Later later);

    /// Sends the outcomes an earlier window left waiting, then reads the standing; once OnSay
    /// is set, so that a failure is heard.
    void Start() { Send(); }

    /// The server's rating, a new player's until it has been read.
    Glicko2::Rating Rating() const override { return m_rating; }
    /// The server's outcome, or the one waiting to be sent.
    std::optional<bool> Outcome(const std::string &puzzleId) const override;
    /// Shows the outcome and `rating` (this machine's estimate) at once, and sends the outcome;
    /// the server's standing replaces both when it answers.
    void Keep(const std::string &puzzleId, bool solved, const Glicko2::Rating &rating) override;

    /// How many outcomes wait for the server.
    std::size_t Waiting() const { return m_pending.size(); }
    /// Whether the server's rating is still provisional, as it said.
    bool Provisional() const { return m_provisional; }

    /// The words to say: failures, and the server coming back.
    std::function<void(const QString &words)> OnSay;

    /// The waits before a failed request is tried again: a failure of the network or the
    /// server, and the server's refusal of too many outcomes in a minute.
    static constexpr int RetryMs = 10'000;
    static constexpr int FloodRetryMs = 60'000;

private:
    /// Sends the waiting outcomes in the order played, then reads the standing when none was
    /// sent and it has not been read; on a failure says it once and tries again later.
    void Send();
    /// Takes a standing reply; false when `body` is not one.
    bool TakeStanding(const QString &body);
    /// Writes the waiting outcomes to the settings store.
    void StorePending();
    void Say(const QString &words) const {
        if (OnSay)
            OnSay(words);
    }

    PagePoster m_post;
    QString m_siteUrl;
    int m_player;
    SettingsStore &m_store;
    Later m_later;
    Glicko2::Rating m_rating;
    bool m_provisional = true;
    bool m_read = false;
    /// The server's outcomes by puzzle id.
    std::map<std::string, bool> m_outcomes;
    /// The outcomes not yet taken, in the order played.
    PuzzleStanding::Outcomes m_pending;
    bool m_retryWaiting = false;
    bool m_sending = false;
    /// Whether the last failure has been said, so that a server away for long is said once.
    bool m_failureSaid = false;
};
