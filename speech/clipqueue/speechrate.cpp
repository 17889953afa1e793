/*
 * Turns a rate step into its tempo and its spoken name; any step outside the table behaves as step
 * 0.
 */
#include "speechrate.h"

namespace {

constexpr double Tempos[SpeechRate::StepCount] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5};

bool IsStep(int step) {
    return step >= 0 && step < SpeechRate::StepCount;
}

} // namespace

double SpeechRate::Tempo(int step) {
    return IsStep(step) ? Tempos[step] : 1.0;
}

QString SpeechRate::Name(int step) {
    if (!IsStep(step) || step == 0)
        return QStringLiteral("normal");
    // Step 2 gives "1,5 vezes", with the decimal point said as a comma.
    return QStringLiteral("%1 vezes").arg(QString::number(Tempos[step]).replace('.', ','));
}
