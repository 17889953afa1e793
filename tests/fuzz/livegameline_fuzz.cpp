// The list of games being played as a reader takes it: every line is read without a crash,
// and a game read and written again reads back the same.

#include "fieldtext.h"
#include "fuzzinput.h"
#include "livegameline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    for (const std::string_view line : SplitLines(FuzzText(data, size))) {
        const auto game = LiveGameLine::Read(line);
        if (!game)
            continue;
        FUZZ_CHECK(game->number > 0 && game->white.code > 0 && game->black.code > 0);
        FUZZ_CHECK(LiveGameLine::MoveNumber(*game) >= 1);
        // A name cannot hold the separator, so a written line has the fields it was read from.
        FUZZ_CHECK(LiveGameLine::Read(LiveGameLine::Write(*game)) == game);
    }
    return 0;
}
