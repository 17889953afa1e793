/*
 * Picks the output a program plays through: OpenAL unless the environment asks for none, else
 * silence.
 */
#include "audiooutputfactory.h"

#include "openaloutput.h"
#include "silentoutput.h"

#include <QtGlobal>

std::unique_ptr<AudioOutput> CreateAudioOutput() {
    if (qEnvironmentVariable("ZIDODI_AUDIO") != QLatin1String("null")) {
        if (auto openAl = OpenAlOutput::Create())
            return openAl;
    }
    return std::make_unique<SilentOutput>();
}
