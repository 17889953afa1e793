/*
 * Splits a urlencoded body at '&' and each pair at its first '=', then unescapes the name and the
 * value separately. The first value given for each name is kept.
 */
#include "browserform.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// '+' is tested on the raw text, so "%2B" gives a '+' rather than a blank.
std::string Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // For example, "%41" becomes 'A'. A '%' without two hex digits after it is copied as
            // it stands, so "%4" stays "%4".
            plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

std::map<std::string, std::string> DecodeBrowserForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped.
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        // A pair without '=', such as "flag", gets an empty value.
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // emplace leaves an existing name untouched, so "a=1&a=2" keeps a as "1".
        fields.emplace(Unescape(name), Unescape(value));
    }
    return fields;
}
