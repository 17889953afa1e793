#pragma once

#include "audiooutput.h"
#include "clipcache.h"
#include "cliplocator.h"
#include "speechlog.h"

#include <memory>

/// The letter echo of the spoken entry fields: one clip per typed, deleted or passed-over
/// character, on an output of its own, so it sounds over the clip queue. A new echo cuts the
/// one still sounding.
class LetterEcho {
public:
    /// Echoes through output; files are looked for with locator (the program's folder),
    /// the built-in letter clips (resources ":/letters/L0" .. "LZ", "LESP") are the fallback.
    explicit LetterEcho(std::unique_ptr<AudioOutput> output,
                        ClipLocator locator = ClipLocator::ForProgramFolder(),
                        SpeechLog &log = SpeechLog::Process());

    /// Echoes name, which is "l" followed by the character ("lA", "l7", "l "). Only digits,
    /// letters A..Z of either case and the blank sound; the blank's clip is "lesp". The file
    /// name + ".wav" is played when found and readable, else the built-in letter of that name
    /// (any case). Returns whether a clip started.
    bool EchoCharacter(const QString &name);

    /// Says the letters at this tempo (1 = as recorded), as the clip queue does.
    void SetTempo(double tempo) { m_cache.SetTempo(tempo); }

    /// Whether an echo still sounds.
    bool Sounding() const { return m_output->Sounding(); }

private:
    bool Start(const QString &path, const QString &name);

    std::unique_ptr<AudioOutput> m_output;
    ClipLocator m_locator;
    SpeechLog &m_log;
    ClipCache m_cache;
    QString m_current;
};
