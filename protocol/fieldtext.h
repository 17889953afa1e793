#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The field with the given number (from 0) of a text split at a one-character separator.
/// Each separator ends a field, two separators in a row give an empty field, and a number
/// beyond the last field gives an empty text.
std::string_view FieldOf(std::string_view text, char separator, int number);

/// Every field of a text split at a one-character separator (one more than separators).
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

/// The lines of a text as a line list reads it: CR LF, LF and CR each end a line, and a line
/// end at the very end adds no empty line. An empty text has no line.
std::vector<std::string_view> SplitLines(std::string_view text);

/// A text that must be entirely a whole number as the login reply's code is read: leading
/// blanks, an optional sign, then decimal digits, or "$" and hexadecimal digits. Nothing may
/// follow, and the value must fit in 32 bits; otherwise there is no number.
std::optional<int> WholeNumberOf(std::string_view text);

/// The whole number a text starts with: leading blanks skipped, an optional sign, then the
/// decimal digits up to the first other character. A text without digits gives 0, and a
/// value beyond 32 bits is held at the nearest limit.
int LeadingNumberOf(std::string_view text);
