/*
 * Rewrites a plain relay line into the form the relay stores.
 */
#include "relaywire.h"

QString RelayWireForm(const QString &line) {
    QString wire = line;
    wire.replace(QLatin1Char(' '), QLatin1Char('#'));
    return wire;
}
