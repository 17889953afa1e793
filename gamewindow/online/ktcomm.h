#pragma once

#include "pagefetch.h"
#include "relayoutbox.h"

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
    int Interval() const { return m_timer.interval(); }
    void SetInterval(int ms) { m_timer.setInterval(ms); }
    /// Whether the relay is polled for new lines. Lines not yet acknowledged are still
    /// retried while it is off.
    bool Enabled() const { return m_enabled; }
    /// Whether an exchange with the relay is under way (its request waits).
    bool Busy() const { return m_busy; }
    void SetEnabled(bool enabled);

    /// Raised with the newly received lines, joined by line breaks.
    std::function<void(const QString &text)> OnReceive;
    /// Raised once when requests have failed for `TroubleAfterMs`; again only after the
    /// relay worked in between.
    std::function<void()> OnTrouble;
    /// How long requests may fail before OnTrouble, 30 s unless set.
    int TroubleAfterMs = 30000;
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
    /// Writes the waiting lines now, reading the relay back first when a write is in doubt.
    void SendWaiting();
    /// For a window about to close: writes the waiting lines now, or, when called from
    /// inside another exchange's wait, the last line given directly, since no later tick
    /// will come. True once the last line given is no longer waiting.
    bool SendLastLineNow();
    /// One tick: reads the new lines, then writes the lines still waiting.
    void RelayPoll();

    /// Every line received so far, in relay order (both players' lines), in wire form.
    const QStringList &ReceivedLines() const { return m_outbox.Received(); }
    /// Lines given to RelaySend that the server has not acknowledged yet.
    int UnsentCount() const { return m_outbox.Waiting(); }

    /// Whether each line written says that this window understands the takeback lines, so
    /// that the server may pass them to it; off unless set.
    void SetAnnouncesTakeback(bool announces) { m_announcesTakeback = announces; }

    /// The time-out of every relay request.
    static constexpr int RequestTimeOutMs = 40000;

private:
    /// One round of the outbox's requests; with `poll` the new lines are read first. The new
    /// lines and the refusals are handed on afterwards.
    void Exchange(bool poll);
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
    QTimer m_timer;
    RelayOutbox m_outbox;
    QElapsedTimer m_failingFor;
    bool m_troubleSaid = false;
    bool m_announcesTakeback = false;
};
