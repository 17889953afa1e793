/*
 * Builds comparison keys from UTF-8 text with ICU. ComposedText only composes (NFC). LoginKey
 * composes and case-folds, composing again afterwards. NameKey also applies NFKC case folding and
 * the confusable skeleton, then folds again and collapses blanks. Text that DecodeUtf8 rejects is
 * returned unchanged by all three, so such keys compare byte for byte.
 */
#include "loginkey.h"

#include "confusables.h"
#include "utf8text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace {

icu::UnicodeString Composed(const icu::UnicodeString &text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    // If the normalizer cannot be obtained or fails, the text is returned uncomposed.
    if (U_FAILURE(status))
        return text;
    icu::UnicodeString composed = nfc->normalize(text, status);
    return U_FAILURE(status) ? text : composed;
}

std::string Utf8(const icu::UnicodeString &text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::string ComposedText(std::string_view text) {
    if (!DecodeUtf8(text))
        return std::string(text);
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return Utf8(Composed(unicode));
}

namespace {

/// The text composed and case-folded.
icu::UnicodeString Folded(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Folding may leave a decomposed sequence (a folded "İ" is "i" and a combining dot), so
    // the text is composed after folding as well as before.
    unicode = Composed(unicode);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    return Composed(unicode);
}

} // namespace

std::string LoginKey(std::string_view login) {
    if (!DecodeUtf8(login))
        return std::string(login);
    return Utf8(Folded(login));
}

bool IsBlankCharacter(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) ||
           u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

std::string NameKey(std::string_view name) {
    if (!DecodeUtf8(name))
        return std::string(name);
    UErrorCode status = U_ZERO_ERROR;
    // NFKC case folding maps compatibility forms, such as full-width letters, to their plain forms
    // and folds case in one step.
    const icu::Normalizer2 *compatible = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    const icu::UnicodeString plain =
        U_SUCCESS(status) ? compatible->normalize(unicode, status) : unicode;
    // The skeleton keeps the case of what it maps to ("0" becomes "O"), so it is folded again.
    const icu::UnicodeString folded =
        Folded(ConfusableSkeleton(Utf8(U_SUCCESS(status) ? plain : unicode)));
    icu::UnicodeString key;
    bool blankBefore = false;
    // moveIndex32 steps by code point, so a character outside the basic plane is handled whole.
    for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
        const UChar32 c = folded.char32At(i);
        if (IsBlankCharacter(static_cast<char32_t>(c))) {
            blankBefore = true;
            continue;
        }
        // A run of blanks becomes one space only between non-blank characters, so leading and
        // trailing blanks vanish: "  a \t b " gives "a b".
        if (blankBefore && !key.isEmpty())
            key.append(static_cast<UChar32>(' '));
        blankBefore = false;
        key.append(c);
    }
    return Utf8(key);
}
