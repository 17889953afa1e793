#include "wholenumbers.h"

#include <limits>

namespace {

constexpr qint64 kLargest = std::numeric_limits<int>::max();
constexpr qint64 kSmallest = std::numeric_limits<int>::min();

/// Where the number proper starts: after the leading blanks and the sign.
int SkipBlanksAndSign(const QString &text, bool &negative) {
    int at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    return at;
}

int DigitValue(QChar character, int base) {
    const int value = character.isDigit() && character.unicode() < 128 ? character.unicode() - '0'
                      : base == 16 && character.toLower() >= QLatin1Char('a') &&
                              character.toLower() <= QLatin1Char('f')
                          ? character.toLower().unicode() - 'a' + 10
                          : -1;
    return value < base ? value : -1;
}

} // namespace

std::optional<int> ReadWholeNumber(const QString &text) {
    bool negative = false;
    int at = SkipBlanksAndSign(text, negative);
    int base = 10;
    if (at < text.size() && text[at] == QLatin1Char('$')) {
        base = 16;
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > kLargest + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > kLargest || value < kSmallest)
        return std::nullopt;
    return static_cast<int>(value);
}

int ReadLeadingNumber(const QString &text) {
    bool negative = false;
    int at = SkipBlanksAndSign(text, negative);
    qint64 value = 0;
    for (; at < text.size() && DigitValue(text[at], 10) >= 0; ++at)
        value = std::min(value * 10 + DigitValue(text[at], 10), kLargest + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp(value, kSmallest, kLargest));
}
