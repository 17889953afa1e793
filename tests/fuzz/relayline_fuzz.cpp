// Relay lines as the game window acts on them: a relay page's reply is checked, split into
// lines, each line read, and the opponent's moves and promotions played on a board as the
// window's ktReceive does. A promotion read from a line always names a square of the board
// and a piece, and the board stays a board.

#include "chess.h"
#include "fuzzinput.h"
#include "relayline.h"
#include "speaker.h"
#include "wiretext.h"

#include <memory>
#include <string_view>

namespace {

/// Says nothing: the clips have no part in what a line does to the board.
class SilentSpeaker : public Speaker {
public:
    void Say(const QString &, bool) override {}
    void SayNow(const QString &) override {}
    void SayText(const QString &) override {}
};

/// What the window does with one received line of the opponent.
void ActOn(TChess &board, const RelayLine::Received &line) {
    if (line.command == RelayLine::Command::Play) {
        if (!line.args.empty() && !line.args[0].empty())
            board.PlayMoveText(QtText(line.args[0]));
    } else if (line.command == RelayLine::Command::Promotion) {
        const auto choice = RelayLine::ParsePromotion(line);
        if (!choice)
            return;
        FUZZ_CHECK(choice->square >= 1 && choice->square <= 64);
        FUZZ_CHECK(std::string_view("qrbnp").find(choice->piece) != std::string_view::npos);
        std::string position = board.Position();
        position[choice->square - 1] = choice->piece;
        board.SetPosition(position);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view reply = FuzzText(data, size);
    if (!RelayLine::LooksLikeRelayReply(reply))
        return 0;
    TChess board(std::make_unique<SilentSpeaker>());
    // The relay component hands the new lines on joined by line breaks; the window splits
    // them again.
    const QString received = QtTexts(RelayLine::SplitRelayReply(reply)).join(QLatin1Char('\n'));
    for (const QString &text : received.split(QLatin1Char('\n'))) {
        const auto line = RelayLine::Parse(Utf8(text));
        if (!line)
            continue;
        FUZZ_CHECK(!line->command.empty());
        ActOn(board, *line);
        FUZZ_CHECK(board.Position().size() == 64);
    }
    return 0;
}
