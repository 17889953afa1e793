#pragma once

#include <string>
#include <string_view>

/// What a text looks like, by Unicode's table of characters that look alike (ICU's spoof
/// checker): Cyrillic "а" and Latin "a", the digit "0" and the letter "O", "rn" and "m" give
/// one skeleton. The text must be valid UTF-8; the skeleton is in UTF-8 too.
std::string ConfusableSkeleton(std::string_view text);

/// Whether every letter of the text is of one script (Latin, Cyrillic, Greek...), by
/// ICU's spoof checker; digits, blanks, punctuation and accents belong to every script.
/// The text must be valid UTF-8.
bool IsSingleScript(std::string_view text);
