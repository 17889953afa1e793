#pragma once

#include "audiooutput.h"
#include "clipcache.h"
#include "ticker.h"

#include <QString>
#include <functional>
#include <memory>

/// The single-clip player: loads one clip at a time into its output, plays it, and polls
/// the output on a 10 ms tick to raise OnStop once the clip no longer sounds.
class TDirectPlay {
public:
    /// How often the end of a clip is looked for.
    static constexpr int kTickMs = 10;

    /// Plays through output and polls with Timer (both owned).
    TDirectPlay(std::unique_ptr<AudioOutput> output, std::unique_ptr<Ticker> timer);
    virtual ~TDirectPlay() = default;

    /// Raised on the tick after the loaded clip stopped sounding.
    std::function<void()> OnStop;

    /// Decoded clips, kept after their first use (Cache.Enabled switches that off).
    ClipCache Cache;

    /// Reads the wave file at path and makes the output hold it. False, with the reason in
    /// error, when the file cannot be read or played; the old clip is gone then too.
    bool LoadFromFile(const QString &path, QString &error);

    /// Starts the loaded clip, once, and switches the poll tick on.
    void Play();

    /// Stops the clip and rewinds it. The tick keeps running, so OnStop follows within a tick.
    void Stop();

    /// 1 while the clip sounds, 0 otherwise.
    int Status() const;

    /// One poll: while the clip sounds the tick goes on, else it stops and OnStop is raised.
    virtual void TimerTick();

private:
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<Ticker> m_timer;
    bool m_loaded = false;
};
