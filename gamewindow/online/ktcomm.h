#pragma once

#include "connectiontrouble.h"
#include "heldpagepost.h"
#include "pagefetch.h"
#include "relayoutbox.h"
#include "waitpacing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

/// Posts a form body to a full URL with a time-out in milliseconds.
using PagePoster =
    std::function<TPageReply(const QString &url, const QString &body, int timeOutMs)>;

/// The relay component: appends the window's lines to the game's relay file on the site
/// host and polls it for the lines it has not seen yet, one request at a time. The choice of
/// each request is its outbox's (see RelayOutbox): lines go out in the order given, are
/// recognised in the read-back by their wire form, and are never written twice.
///
/// With a wait set (and a held poster), its reads are waiting reads: the server holds each
/// until a line comes or the wait ends, and the next follows at once, so a line arrives as
/// soon as it is stored, without polling. Such a read does not block the window; the
/// player's own line cuts it and goes out at once. Reads that fail, or that a server which
/// holds nothing answers at once, are paced (WaitPacing), the latter never slower than the
/// poll interval.
class TKTComm : public QObject {
    Q_OBJECT
public:
    /// A component that posts through `post`; polling is off until `SetEnabled(true)`.
    explicit TKTComm(PagePoster post, QObject *parent = nullptr);

    /// The site host's base URL ("http://host:port"), before the relay pages' paths.
    void SetSiteUrl(const QString &url) { m_siteUrl = url; }
    /// The relay file's folder on the server ("\xadrez\games\").
    QString Path() const { return m_path; }
    void SetPath(const QString &path) { m_path = path; }
    /// The relay file's name ("1234.txt"); while empty, sending and polling do nothing.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }
    /// The poll period in milliseconds, 1000 unless set.
    int Interval() const { return m_intervalMs; }
    void SetInterval(int ms) { m_intervalMs = ms; }
    /// How waiting reads are posted; none (as until set) keeps to polling.
    void SetHeldPoster(HeldPoster post) { m_heldPost = std::move(post); }
    /// The seconds the server may hold each read; 0 (as until set) polls every interval.
    int WaitSeconds() const { return m_waitSeconds; }
    void SetWaitSeconds(int seconds);
    /// Whether a waiting read is held by the server now.
    bool Holding() const { return m_holding; }
    /// Whether the last waiting reads were held by the server (or brought its news): while
    /// they are, whatever changes in the game reaches the window through them.
    bool ServerHolds() const { return m_serverHolds; }
    /// Raised after a round whose waiting read found no line but news on the game pages.
    std::function<void()> OnGameNews;
    /// Whether the relay is polled for new lines. Lines not yet acknowledged are still
    /// retried while it is off.
    bool Enabled() const { return m_enabled; }
    /// Whether an exchange with the relay is under way and its request waits; a waiting read
    /// the server holds is not one (see Holding).
    bool Busy() const { return m_busy; }
    void SetEnabled(bool enabled);

    /// Raised with the newly received lines, joined by line breaks.
    std::function<void(const QString &text)> OnReceive;
    /// Raised once when requests have failed for `TroubleAfterMs`; again only after the
    /// relay worked in between (ConnectionTrouble).
    std::function<void()> OnTrouble;
    /// Raised once when the relay works again after OnTrouble.
    std::function<void()> OnTroubleOver;
    /// How long requests may fail before OnTrouble.
    int TroubleAfterMs = ConnectionTrouble::DefaultAfterMs;
    /// Raised once, after the exchange, when the server refused the relay for want of a live
    /// session. The relay then stops for good: with the same session no retry can work.
    std::function<void()> OnSessionRefused;
    /// Whether the server refused the relay for want of a live session.
    bool SessionRefused() const { return m_outbox.SessionEnded(); }
    /// Whether the server said the game takes no more lines.
    bool GameClosed() const { return m_outbox.GameClosed(); }
    /// Raised after an exchange in which lines were given up, with those lines (in wire form)
    /// and why: the server refused them, or the game takes no more lines. Once per exchange,
    /// so that the player hears it once however many lines were waiting.
    std::function<void(const std::vector<RefusedRelayLine> &refused)> OnLinesRefused;

    /// Appends one line to the relay file: it goes out from the event loop right after the
    /// caller returns (never inside a move the board is making), after every line given
    /// before it, and again on later ticks until the server acknowledges it.
    void RelaySend(const QString &line);
    /// Writes the waiting lines now, reading the relay back first when a write is in doubt; a
    /// waiting read held meanwhile is cut for them.
    void SendWaiting();
    /// For a window about to close: writes the waiting lines now, or, when called from
    /// inside another exchange's wait, the last line given directly, since no later tick
    /// will come. True once the last line given is no longer waiting.
    bool SendLastLineNow();
    /// Reads the new lines now (cutting a waiting read held meanwhile), then writes the lines
    /// still waiting. Never held: when it returns, every line stored before it is read.
    void RelayPoll();
    /// One tick of the timer: a round whose read is a waiting read when it may be one.
    void Follow();
    /// The pause before the next tick, in milliseconds: the interval while polling; between
    /// waiting reads, as they are paced.
    int NextPauseMs() const;

    /// Every line received so far, in relay order (both players' lines), in wire form.
    const QStringList &ReceivedLines() const { return m_outbox.Received(); }
    /// Lines given to RelaySend that the server has not acknowledged yet.
    int UnsentCount() const { return m_outbox.Waiting(); }

    /// Whether each line written says that this window understands the takeback lines, so
    /// that the server may pass them to it; off unless set.
    void SetAnnouncesTakeback(bool announces) { m_announcesTakeback = announces; }

    /// The time-out of every relay request.
    static constexpr int RequestTimeOutMs = 40000;

    ~TKTComm() override;

private:
    /// One round of the outbox's requests; with `poll` the new lines are read first, and with
    /// `hold` that read may be held. The new lines and the refusals are handed on afterwards.
    void Exchange(bool poll, bool hold);
    /// Makes the round's requests until the outbox has none left, or its read is held.
    void Continue(bool hold);
    /// Hands on what the round brought and arms the timer.
    void EndRound();
    /// Whether the next read may be a waiting read.
    bool MayHold() const;
    /// Posts the round's read as a waiting read.
    void Hold(const RelayRequest &request);
    /// The waiting read `id` ended with `reply`: the round goes on.
    void HeldReadEnded(int id, const TPageReply &reply);
    /// Cuts the waiting read held now, if any; its round ends before this returns.
    void CutHeldRead();
    /// Makes one request of the outbox and hands it the reply.
    void Make(const RelayRequest &request);
    /// Notes a reply that refused the request for want of a session; true for such a reply.
    bool NoteSessionRefusal(const TPageReply &reply);
    void ReportRefusals();
    QString RelayFile() const;
    void NoteOutcome(bool worked);
    void Resume();

    PagePoster m_post;
    QString m_siteUrl;
    QString m_path;
    QString m_fileName;
    bool m_enabled = false;
    bool m_busy = false;
    int m_intervalMs = 1000;
    QTimer m_timer;
    /// The round's lines already received when it began.
    qsizetype m_known = 0;
    HeldPoster m_heldPost;
    int m_waitSeconds = 0;
    /// The server refused a waiting read (a limit, or a wait it does not take): polls only.
    bool m_waitRefused = false;
    bool m_holding = false;
    bool m_cutting = false;
    int m_heldRequest = 0;
    std::function<void()> m_cutHeld;
    QElapsedTimer m_heldFor;
    WaitPacing m_pacing;
    int m_pauseMs = 0;
    bool m_serverHolds = false;
    bool m_news = false;
    RelayOutbox m_outbox;
    /// The time the connection's trouble is measured in.
    QElapsedTimer m_clock;
    ConnectionTrouble m_trouble;
    bool m_announcesTakeback = false;
};
