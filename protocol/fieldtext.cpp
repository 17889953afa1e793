/*
 * Splits separated text into fields and lines, and reads integers from text. The field and line
 * functions return views into the caller's text, so that text must outlive them. WholeNumberOf is
 * strict: it accepts only a whole int, written in decimal or as hexadecimal after '$'.
 * LeadingNumberOf is lenient: it reads whatever digits lead the text and clamps the result.
 */
#include "fieldtext.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// These are long long so that accumulating and negating can go one past the int range without
// overflowing.
constexpr long long Largest = std::numeric_limits<int>::max();
constexpr long long Smallest = std::numeric_limits<int>::min();

/// Where the number proper starts: after the leading blanks and the sign.
std::size_t SkipBlanksAndSign(std::string_view text, bool &negative) {
    // Only blanks are skipped, not tabs, and at most one sign is read.
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    return at;
}

int DigitValue(char character, int base) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    const int value = character >= '0' && character <= '9'         ? character - '0'
                      : base == 16 && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                                   : -1;
    // Letters count only in base 16. For example, 'F' gives 15, while '9' in base 16 gives 9.
    return value < base ? value : -1;
}

} // namespace

// Field 0 is the text before the first separator. A field past the last one reads as empty, just
// like an empty field. For example, "a\tb" gives "b" for 1 and "" for 2.
std::string_view FieldOf(std::string_view text, char separator, int number) {
    for (int i = 0; i < number; ++i) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find(separator));
}

// The result always holds at least one field: "" gives one empty field, and "a\t" gives "a" and
// "".
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = text.find(separator);
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        text.remove_prefix(end + 1);
    }
}

// CR LF, a lone CR and a lone LF each end a line. Empty lines in the middle are kept, but a final
// line end adds no empty line. For example, "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const std::size_t next =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        text.remove_prefix(next);
    }
    return lines;
}

std::optional<int> WholeNumberOf(std::string_view text) {
    bool negative = false;
    std::size_t at = SkipBlanksAndSign(text, negative);
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    }
    // Empty text, a sign alone and "$" alone all fail.
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Accumulation stops once the value passes int max plus 1. This still admits the smallest
        // int after negation and keeps the long long from overflowing.
        if (value > Largest + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > Largest || value < Smallest)
        return std::nullopt;
    return static_cast<int>(value);
}

int LeadingNumberOf(std::string_view text) {
    bool negative = false;
    std::size_t at = SkipBlanksAndSign(text, negative);
    long long value = 0;
    for (; at < text.size() && DigitValue(text[at], 10) >= 0; ++at)
        value = std::min(value * 10 + DigitValue(text[at], 10), Largest + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp(value, Smallest, Largest));
}
