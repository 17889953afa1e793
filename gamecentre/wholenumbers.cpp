/*
 * Converts the Qt text to a standard string and lets WholeNumberOf parse it.
 */
#include "wholenumbers.h"

#include "fieldtext.h"

std::optional<int> ReadWholeNumber(const QString &text) {
    return WholeNumberOf(text.toStdString());
}
