#pragma once

#include <string>
#include <string_view>

/// The text in Unicode's composed form (NFC), so that "ã" typed as "a" and a combining
/// tilde is the same letter as "ã" typed at once. Text that is not valid UTF-8 is
/// returned unchanged.
std::string ComposedText(std::string_view text);

/// What two logins are compared by: the composed form after full case folding, so that
/// "JOÃO", "João" and "joão" are one login, as are "Strauß" and "STRAUSS".
std::string LoginKey(std::string_view login);

/// Whether a character is a blank of any kind: space, tab, no-break space, the typographic
/// spaces.
bool IsBlankCharacter(char32_t c);

/// What two display names are compared by, as a reader sees them and a listener hears
/// them: the compatibility form after case folding (full-width and mathematical letters are
/// plain letters, invisible fillers are dropped), then Unicode's skeleton of look-alike
/// characters (Cyrillic "а" is Latin "a", "0" is "O") folded again, every run of blank
/// characters of any kind taken as one space and none at the ends. So "Ana Souza",
/// "ANA  SOUZA", "Ａｎａ Ｓｏｕｚａ" and "Аna S0uza" are one name.
std::string NameKey(std::string_view name);
