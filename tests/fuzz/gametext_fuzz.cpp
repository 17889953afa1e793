// The saved-game text file: what it reads is written back and read again unchanged, and a
// refusal always says why.

#include "fuzzinput.h"
#include "gametextfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<GameText> game = ParseGameText(bytes, &error);
    if (!game) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(game->position.size() == 64);
    const QByteArray written = FormatGameText(*game);
    const std::optional<GameText> again = ParseGameText(written, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(FormatGameText(*again) == written);
    return 0;
}
