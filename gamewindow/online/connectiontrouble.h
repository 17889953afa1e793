#pragma once

#include <QString>
#include <QtGlobal>

/// When a connection to the server that keeps failing is told, for the player's relay and a
/// spectator's reads alike: once, when requests have failed for `afterMs` without one working
/// in between (the caller goes on trying), and once more when one works again after that.
/// Nothing is said of failures shorter than that: a retry usually mends them unheard.
class ConnectionTrouble {
public:
    /// What the player is to hear after an outcome.
    enum class News {
        None,
        Lost, ///< requests have failed for `afterMs`: ConnectionLost's words
        Back, ///< a request worked after Lost was said: ConnectionBack's words
    };

    /// How long requests fail before the player hears of it, unless the caller says otherwise.
    static constexpr qint64 DefaultAfterMs = 30000;

    /// A request failed at `nowMs` (any monotonic millisecond count).
    News Failed(qint64 nowMs, qint64 afterMs = DefaultAfterMs);
    /// A request worked.
    News Worked();
    /// Whether the player was told the connection is lost and not yet that it is back.
    bool LostSaid() const { return m_lostSaid; }

    /// The words of `news`; empty for None.
    static QString Words(News news);

private:
    bool m_failing = false;
    qint64 m_failingSince = 0;
    bool m_lostSaid = false;
};
