// The quick position file (Ctrl+L): a position it reads is 64 board characters and reads
// back the same from the file written for it.

#include "fuzzinput.h"
#include "testpositionfile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<std::string> position = ParseTestPosition(bytes, &error);
    if (!position) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(position->size() == 64);
    for (char square : *position)
        FUZZ_CHECK(std::string_view(" PNBRQKpnbrqk").find(square) != std::string_view::npos);
    const std::optional<std::string> again =
        ParseTestPosition(FormatTestPosition(*position), &error);
    FUZZ_CHECK(again == position);
    return 0;
}
