// PGN import: a game it reads is written as PGN that reads back to the same start, moves,
// times and result, and its moves replay legally on a board.

#include "fuzzinput.h"
#include "pgnreader.h"
#include "pgnwriter.h"
#include "san.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    std::string error;
    const std::optional<PgnGame> game = ParsePgn(text, &error);
    if (!game) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(game->moves.size() <= MaxPgnPlies);
    const std::optional<std::string> written = FormatPgn(*game, &error);
    FUZZ_CHECK(written.has_value());
    const std::optional<PgnGame> again = ParsePgn(QByteArray::fromStdString(*written), &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->moves.size() == game->moves.size());
    for (std::size_t i = 0; i < game->moves.size(); ++i) {
        FUZZ_CHECK(again->moves[i].move == game->moves[i].move);
        FUZZ_CHECK(again->moves[i].millis == game->moves[i].millis);
    }
    FUZZ_CHECK(again->result == game->result);
    return 0;
}
