// The opening book text: any text gives a bounded book whose openings begin their own
// games, and choosing a reply from it for such a game never fails.

#include "bookreply.h"
#include "fuzzinput.h"
#include "openingbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const OpeningBook book = OpeningBook::FromText(
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    FUZZ_CHECK(book.Count() <= OpeningBook::MaxOpenings);
    if (book.Count() == 0)
        return 0;

    // A game that followed the first opening so far, one line at a time, as either colour.
    const QStringList &lines = book.Openings().first().moveLines;
    FUZZ_CHECK(book.Matches(0, lines));
    for (qsizetype played = 0; played <= lines.size() && played < 12; ++played) {
        BookGame game;
        game.record = lines.first(played);
        game.whiteMoves = static_cast<int>(played);
        game.blackMoves = static_cast<int>(played);
        game.lastWhiteMove = played > 0 ? BookWord(lines[played - 1], 0) : QString();
        for (bool computerWhite : {true, false}) {
            game.computerWhite = computerWhite;
            const BookReply reply = ChooseBookReply(book, game, static_cast<quint32>(size));
            if (!reply.move.isEmpty())
                FUZZ_CHECK(reply.openingName.has_value());
        }
    }
    return 0;
}
