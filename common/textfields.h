#pragma once

#include <QString>

/// The field with the given number (from 0) of a text split at a one-character separator.
/// Each separator ends a field, two separators in a row give an empty field, and a number
/// beyond the last field gives an empty text. The separator is never part of a field.
QString GetField(const QString &text, QChar separator, int number);

/// How many separators the text holds.
int CountSeparators(const QString &text, QChar separator);
