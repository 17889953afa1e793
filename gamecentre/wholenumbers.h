#pragma once

#include <QString>
#include <optional>

/// A text that must be entirely a whole number: leading blanks, an optional sign, then
/// decimal digits, or "$" and hexadecimal digits. Nothing may follow, and the value must fit
/// in 32 bits; otherwise there is no number.
std::optional<int> ReadWholeNumber(const QString &text);
