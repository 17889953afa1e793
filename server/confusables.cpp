/*
 * Wraps ICU's spoof checker. One checker for the whole process, set to the single-script
 * restriction level, gives both the confusable skeleton of a text and the test of whether its
 * letters share one script. Both functions pass the UTF-8 text's length explicitly, so the text
 * need not end in a NUL.
 */
#include "confusables.h"

#include <memory>
#include <unicode/uspoof.h>

namespace {

/// One checker for the whole program: once set up, ICU lets any thread check with it.
const USpoofChecker *Checker() {
    // Built once, on first use, by the language's thread-safe initialisation of a function-local
    // static. When setup reports a failure, the stored pointer is null.
    static const std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker *made = uspoof_open(&status);
        uspoof_setChecks(made, USPOOF_RESTRICTION_LEVEL, &status);
        uspoof_setRestrictionLevel(made, USPOOF_SINGLE_SCRIPT_RESTRICTIVE);
        return std::unique_ptr<USpoofChecker, decltype(&uspoof_close)>(
            U_SUCCESS(status) ? made : nullptr, &uspoof_close);
    }();
    return checker.get();
}

} // namespace

std::string ConfusableSkeleton(std::string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    // Twice the input's size plus a little is a first guess at the room needed; the second call
    // below handles a longer skeleton.
    std::string skeleton(text.size() * 2 + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = uspoof_getSkeletonUTF8(Checker(), 0, text.data(), length, skeleton.data(),
                                             static_cast<int32_t>(skeleton.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // A few characters map to several (one of the skeleton's ligatures): ask again with
        // the room ICU named.
        skeleton.assign(static_cast<std::size_t>(written) + 1, '\0');
        status = U_ZERO_ERROR;
        written = uspoof_getSkeletonUTF8(Checker(), 0, text.data(), length, skeleton.data(),
                                         static_cast<int32_t>(skeleton.size()), &status);
    }
    // On any failure, the text itself is returned unchanged as its skeleton.
    if (U_FAILURE(status))
        return std::string(text);
    skeleton.resize(static_cast<std::size_t>(written));
    return skeleton;
}

bool IsSingleScript(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t failed = uspoof_checkUTF8(Checker(), text.data(),
                                            static_cast<int32_t>(text.size()), nullptr, &status);
    // A check that fails counts as mixed scripts. The text passes only when the check succeeds and
    // the restriction-level bit is clear.
    return U_SUCCESS(status) && (failed & USPOOF_RESTRICTION_LEVEL) == 0;
}
