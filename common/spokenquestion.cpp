/*
 * Appends to the question the keys that answer it, naming Enter for the answer given by StartsOn.
 */
#include "spokenquestion.h"

QString SpokenQuestion(const QString &text, StartsOn startsOn) {
    return text + (startsOn == StartsOn::Yes
                       ? QStringLiteral(" Enter: sim. Escape: não.")
                       : QStringLiteral(" Enter ou Escape: não. Alt+S: sim."));
}
