/*
 * Assembles real-platform parts: each call builds a fresh set, so the game speaker, the centre
 * speaker and the letter echo each get their own output; the echo takes only an output, with its
 * locator and log defaulted.
 */
#include "programspeech.h"

#include "audiooutputfactory.h"
#include "qteventpump.h"
#include "qtticker.h"
#include "speechdispatcherreader.h"

namespace {

ClipQueueParts ProgramParts() {
    ClipQueueParts parts;
    parts.output = CreateAudioOutput();
    parts.ticker = std::make_unique<QtTicker>(TDirectPlay::kTickMs);
    parts.pump = std::make_unique<QtEventPump>();
    parts.reader = std::make_unique<SpeechDispatcherReader>();
    return parts;
}

} // namespace

std::unique_ptr<TKTDirectPlay> CreateGameSpeaker() {
    return std::make_unique<TKTDirectPlay>(ProgramParts());
}

std::unique_ptr<TCentreDirectPlay> CreateCentreSpeaker() {
    return std::make_unique<TCentreDirectPlay>(ProgramParts());
}

std::unique_ptr<LetterEcho> CreateLetterEcho() {
    return std::make_unique<LetterEcho>(CreateAudioOutput());
}
