#pragma once

#include "ktcomm.h"
#include "onlinegame.h"
#include "rematchreply.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

/// The rematch of a finished online game as one window sees it: the player offers one,
/// accepts or declines the opponent's, and hears each change of the offer once (an offer
/// received, a refusal, a lapse, the opponent leaving). The server keeps the offers and
/// makes the new game; this reads its state every second from the game's end until the
/// rematch is made or can no longer be.
class RematchOffer : public QObject {
    Q_OBJECT
public:
    /// How often the offer's state is read after the game's end.
    static constexpr int PollMs = 1000;
    /// How long it is read after the game's end or the player's last act: an offer lapses
    /// in 30 s, and a window left open after a game need not ask the server for ever.
    static constexpr int ReadForMs = 5 * 60 * 1000;

    /// An offer that posts through `post` to the game host `gameUrl`.
    RematchOffer(PagePoster post, const QString &gameUrl, QObject *parent = nullptr);

    /// The game of `seat` is over: from now on the offers are read, and may be made.
    void Begin(const OnlineSeat &seat);
    /// Whether the game is over and a rematch may still come of it.
    bool Open() const { return m_open; }
    /// Whether the opponent's offer waits for the player's answer.
    bool OfferedToPlayer() const { return m_known == Rematch::State::OfferedToCaller; }
    /// "Revanche": offers one, or accepts the opponent's offer when one waits.
    void OfferOrAccept();
    /// Declines the opponent's offer.
    void Decline();
    /// The player's window closes: an own offer is withdrawn, and the opponent hears of it.
    void Leave();
    /// One reading of the offer's state (the timer's event).
    void PollTick();

    /// Words for the player's screen reader.
    std::function<void(const QString &text)> OnSay;
    /// The rematch was made: its seat, the colours swapped.
    std::function<void(const OnlineSeat &next)> OnMade;
    /// The opponent offers a rematch.
    std::function<void()> OnOffered;

private:
    /// Posts `act`; takes the state it answers, or says why it was refused.
    void Act(std::string_view act);
    /// Takes a state the server answered, saying each change once.
    void Take(const Rematch::Reply &reply);
    /// Ends the reading: the rematch was made or can no longer be.
    void Close();

    PagePoster m_post;
    QString m_gameUrl;
    OnlineSeat m_seat;
    QTimer m_poll;
    QElapsedTimer m_reading; ///< since the game's end or the player's last act
    bool m_open = false;
    bool m_acting = false; ///< a request waits on the network
    Rematch::State m_known = Rematch::State::None;
};
