// The game page's poll reply (chgetlance): whatever it holds, a move read from it names two
// squares of the board, and a finished game's box has a text exactly when it has a caption.

#include "fuzzinput.h"
#include "gamereply.h"
#include "resultbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const GameReply reply = ParseGameReply(FuzzText(data, size));
    if (reply.kind == GameReply::OpponentMove) {
        FUZZ_CHECK(reply.from >= 1 && reply.from <= 64);
        FUZZ_CHECK(reply.to >= 1 && reply.to <= 64);
    }
    if (reply.kind == GameReply::GameOver) {
        for (bool playerWhite : {true, false}) {
            const ResultBox box = GameOverBox(QString::fromStdString(reply.result), playerWhite);
            FUZZ_CHECK(box.text.isEmpty() == box.caption.isEmpty());
        }
    }
    return 0;
}
