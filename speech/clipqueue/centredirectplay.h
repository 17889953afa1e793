#pragma once

#include "ktdirectplay.h"

/// The game centre's clip queue: the same items, SayNow and player as the game window's,
/// but an item is never given up. A new item arriving while an interruptible one is worked
/// through only stops the clip sounding now; the rest of that item still plays, and the
/// queue is kept (pending interruptible items are still dropped, as always).
class TCentreDirectPlay : public TKTDirectPlay {
public:
    using TKTDirectPlay::TKTDirectPlay;

    /// Queues a clip sequence, cutting only the clip now sounding of an interruptible item.
    /// Never marks the item as cut, so the wait for its clips never gives it up.
    void Say(const QString &text, bool Interruptible) override;
};
