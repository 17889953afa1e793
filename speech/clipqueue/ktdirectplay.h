#pragma once

#include "cliplocator.h"
#include "directplay.h"
#include "eventpump.h"
#include "screenreader.h"
#include "speaker.h"
#include "speechlog.h"

#include <QStringList>
#include <memory>

/// What a clip queue is made of: the platform pieces and where clips are found.
struct ClipQueueParts {
    std::unique_ptr<AudioOutput> output;           ///< where clips sound
    std::unique_ptr<Ticker> ticker;                ///< the player's end-of-clip poll
    std::unique_ptr<EventPump> pump;               ///< keeps the window alive while waiting
    std::unique_ptr<ScreenReader> reader;          ///< may be null: texts go nowhere then
    ClipLocator locator = ClipLocator::ForQueue(); ///< where clip names find their files
    SpeechLog *log = &SpeechLog::Process();        ///< where started and cut clips are noted
};

/// The clip queue of the game window: keeps clip sequences in order, plays their clips one
/// after another through one player, and lets a newer sequence cut an interruptible one.
///
/// An item of the queue is a protection mark ("0" interruptible, "1" protected), a blank,
/// the clip sequence and a blank; its fields are the pieces between single blanks, and
/// empty fields are skipped. Everything runs on the window thread: while a clip sounds the
/// queue waits through the event pump, so key handlers may call Say again from inside a
/// wait; the flags Busy, Playing, Abort and CurrentProtected keep that re-entry orderly.
class TKTDirectPlay : public Speaker {
public:
    /// Builds the queue and its player from parts.
    explicit TKTDirectPlay(ClipQueueParts parts);
    TKTDirectPlay(const TKTDirectPlay &) = delete;
    TKTDirectPlay &operator=(const TKTDirectPlay &) = delete;

    /// Queues a clip sequence. Pending interruptible items are dropped; when the item now
    /// being worked through is interruptible, it is cut: its clip stops at once and its other
    /// clips are dropped. Pending protected items still play, before the new item. Returns
    /// once the new item's last clip has started (or at once when the queue was busy).
    void Say(const QString &text, bool Interruptible) override;

    /// Plays one clip at once, outside the queue: a sounding clip is stopped first. The queue
    /// and Busy are not touched.
    void SayNow(const QString &clipName) override;

    /// Hands a text to the screen reader, if one is running.
    void SayText(const QString &text) override;

    /// A clip sounds, an item is worked through, or items wait.
    bool Sounding() const override { return m_busy || m_playing || !m_queue.isEmpty(); }

    /// The player's OnStop: the clip ended; an idle queue starts its next item.
    virtual void PlayerStopped();

    /// PlayNext is working through an item.
    bool Busy() const { return m_busy; }
    /// A clip has been started and has not been reported ended yet.
    bool Playing() const { return m_playing; }
    /// The item being worked through has been cut and must be given up.
    bool Abort() const { return m_abort; }
    /// The item being worked through may not be cut.
    bool CurrentProtected() const { return m_currentProtected; }
    /// The player exists.
    bool PlayerReady() const { return m_player != nullptr; }
    /// Pending items, oldest first.
    const QStringList &Queue() const { return m_queue; }
    /// The single-clip player.
    TDirectPlay &Player() { return *m_player; }

protected:
    /// The pump: works through the queue's first item, waiting while a clip sounds, and goes
    /// on with the next item when nothing is left sounding.
    void PlayNext();

    /// Starts one clip; a clip that cannot be found or read is skipped, so the next follows.
    void PlayClip(const QString &clipName, const QString &kind = QStringLiteral("play"));

    /// Stops the player, noting the cut in the speech log when a clip was still sounding.
    void StopPlayer();

    /// Waits while a clip sounds. False when the item has been cut and must be given up.
    bool WaitForPlayer();

    /// Lets pending window events run once (they may re-enter the queue).
    void ProcessEventsOnce() { m_parts.pump->ProcessOnce(); }

    /// Adds an item for text, first dropping pending interruptible items.
    void Enqueue(const QString &text, bool Interruptible);

    /// The wait for the player began outside an event loop that now runs (a key handled
    /// inside the wait opened a modal list or box): it cannot go on until that loop ends.
    bool WaitIsBuried() const;
    /// Takes the item over from a buried wait, so that the queue goes on inside the newer
    /// loop: the item's clips not yet started go back to the front of the queue (unless the
    /// item was cut), the queue is no longer busy, and the buried wait gives up when it
    /// resumes.
    void TakeOverBuriedItem();
    /// Whether the item has been taken over since `handovers` was read.
    bool TakenOver(quint64 handovers) const { return m_handovers != handovers; }

    bool m_busy = false;
    bool m_playing = false;
    bool m_abort = false;
    bool m_currentProtected = false;
    /// The clip sounding, if any, was started by the item being worked through.
    bool m_currentItemSounding = false;
    QStringList m_queue;
    /// How many times an item was taken over from a buried wait.
    quint64 m_handovers = 0;

private:
    void PlayItem(const QString &item);

    ClipQueueParts m_parts;
    std::unique_ptr<TDirectPlay> m_player;
    QString m_currentClip;
    /// The item being worked through and the number of its next field.
    QString m_item;
    int m_nextField = 0;
    /// The event loops that ran when the wait for the player began.
    int m_waitLoops = 0;
};
