#pragma once

#include <QString>
#include <optional>

/// A text that must be entirely a whole number: leading blanks, an optional sign, then
/// decimal digits, or "$" and hexadecimal digits. Nothing may follow, and the value must fit
/// in 32 bits; otherwise there is no number.
std::optional<int> ReadWholeNumber(const QString &text);

/// The whole number a text starts with: leading blanks skipped, an optional sign, then the
/// decimal digits up to the first other character. A text without digits gives 0, and a
/// value beyond 32 bits is held at the nearest limit.
int ReadLeadingNumber(const QString &text);
