#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The code points of a UTF-8 text, or nothing when it is not valid UTF-8 (overlong forms,
/// surrogates and values above U+10FFFF are refused).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

/// The text with blanks removed at both ends.
std::string_view TrimBlanks(std::string_view text);

/// The text made safe to place in an HTML page or attribute.
std::string HtmlEscape(std::string_view text);
