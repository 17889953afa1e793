#include "loginkey.h"

#include "utf8text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace {

icu::UnicodeString Composed(const icu::UnicodeString &text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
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

std::string LoginKey(std::string_view login) {
    if (!DecodeUtf8(login))
        return std::string(login);
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(login.data(), static_cast<int32_t>(login.size())));
    // Folding may leave a decomposed sequence (a folded "İ" is "i" and a combining dot), so
    // the text is composed after folding as well as before.
    unicode = Composed(unicode);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    return Utf8(Composed(unicode));
}
