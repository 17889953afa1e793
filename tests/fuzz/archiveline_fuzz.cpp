// The archive pages' replies (a page of games, the ratings) as a reader takes them: every
// line is read without a crash, and a line read and written again reads back the same.

#include "archiveline.h"
#include "fieldtext.h"
#include "fuzzinput.h"

namespace {

/// The one line a record is written as, without its line end, as a reader gets it.
template <typename Record> std::string_view Written(const Record &record, std::string &text) {
    text = ArchiveLine::Write(record);
    return SplitLines(text).front();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text;
    for (const std::string_view line : SplitLines(FuzzText(data, size))) {
        const ArchiveLine::Header header = ArchiveLine::ReadHeader(line);
        FUZZ_CHECK(ArchiveLine::ReadHeader(Written(header, text)).pages == header.pages);
        const ArchiveLine::Game game = ArchiveLine::ReadGame(line);
        const ArchiveLine::Game again = ArchiveLine::ReadGame(Written(game, text));
        FUZZ_CHECK(again.whiteName == game.whiteName && again.blackChange == game.blackChange);
        FUZZ_CHECK(again.number == game.number && again.plies == game.plies);
        const ArchiveLine::Rating rating = ArchiveLine::ReadRating(line);
        FUZZ_CHECK(ArchiveLine::ReadRating(Written(rating, text)).games == rating.games);
    }
    return 0;
}
