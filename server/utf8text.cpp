/*
 * Small text helpers: a strict UTF-8 decoder that gives nothing for any malformed input, a trim of
 * spaces only, and an HTML escape of the five characters that matter in markup and quoted
 * attributes.
 */
#include "utf8text.h"

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        // The lead byte's top bits give the number of continuation bytes, and its low bits start
        // the code point.
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, point = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, point = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, point = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra and must be inside the text; a two-byte
        // lead as the final byte gives i + 1 == size and is refused.
        if (extra > 0 && i + extra >= text.size())
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms are refused: the bytes C0 80 decode to 0, below the smallest 0x80 for two
        // bytes. Values past U+10FFFF and surrogates are refused too.
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        points.push_back(point);
        i += 1 + extra;
    }
    return points;
}

std::string_view TrimBlanks(std::string_view text) {
    // Only spaces are trimmed; tabs and line breaks stay.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            // The apostrophe is written as a numeric reference.
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
