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
