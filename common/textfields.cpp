/*
 * Reads fields of a separated text on demand, scanning from the start again for each request
 * instead of splitting the whole text.
 */
#include "textfields.h"

QString GetField(const QString &text, QChar separator, int number) {
    if (number < 0)
        return {};
    qsizetype start = 0;
    // Skips `number` separators; for example, GetField("a,,b", ',', 2) passes the commas at 1 and
    // 2, starts at 3 and gives "b".
    for (int field = 0; field < number; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    // With no further separator the field runs to the end of the text.
    return text.mid(start, end < 0 ? -1 : end - start);
}

int CountSeparators(const QString &text, QChar separator) {
    return static_cast<int>(text.count(separator));
}
