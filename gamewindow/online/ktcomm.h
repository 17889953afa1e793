#pragma once

#include "pagefetch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

/// Posts a form body to a full URL with a time-out in milliseconds.
using PagePoster =
    std::function<TPageReply(const QString &url, const QString &body, int timeOutMs)>;

/// The relay component: appends the window's lines to the game's relay file on the site
/// host and polls it for the lines it has not seen yet, one request at a time.
///
/// A line is kept until the server acknowledges it with "OK". When a write gets no answer,
/// the relay is read back before the line is written again, so a line whose reply alone was
/// lost is never written twice. Unsent lines go out in the order they were given.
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
    bool SessionRefused() const { return m_sessionRefused; }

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

    /// Every line received so far, in relay order (both players' lines).
    const QStringList &ReceivedLines() const { return m_received; }
    /// Lines given to RelaySend that the server has not acknowledged yet.
    int UnsentCount() const { return static_cast<int>(m_outbox.size()); }

    /// The time-out of every relay request.
    static constexpr int RequestTimeOutMs = 40000;

private:
    struct Outgoing {
        QString line;
        /// The received-line count when a write got no answer: the line, if stored, is at
        /// or after it. -1 while no write is in doubt.
        qsizetype inDoubtFrom = -1;
    };

    /// One exchange with the relay: with `poll`, or when a write is in doubt, the new lines
    /// are read first; then the waiting lines are written; the new lines are handed on.
    void Exchange(bool poll);
    /// Fetches the lines from the received count on; false when no usable reply came.
    bool ReadNewLines();
    /// Drops the lines in doubt that the relay now holds; the others may be written again.
    void SettleDoubts();
    /// Writes waiting lines in order until one gets no acknowledgement.
    void WriteWaiting();
    /// Posts one line; true when the server stored it, or refused it for good.
    bool WriteLine(const QString &line);
    /// Notes a reply that refused the request for want of a session; true for such a reply.
    bool NoteSessionRefusal(const TPageReply &reply);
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
    QStringList m_received;
    std::deque<Outgoing> m_outbox;
    QElapsedTimer m_failingFor;
    bool m_troubleSaid = false;
    bool m_sessionRefused = false;
    /// The exchange under way is writing the first waiting line: only it may take it off.
    bool m_writingFront = false;
};
