// The binary game file and its record layout: what it reads is written back byte for byte,
// and the game window can take every record's move text and position from it.

#include "chessbrd.h"
#include "fuzzinput.h"
#include "movelogfile.h"
#include "moverecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<QList<MoveLogEntry>> entries = ParseMoveLogFile(bytes, &error);
    if (!entries) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!entries->isEmpty());
    const QByteArray written = FormatMoveLogFile(*entries);
    const std::optional<QList<MoveLogEntry>> again = ParseMoveLogFile(written, &error);
    FUZZ_CHECK(again.has_value() && *again == *entries);

    // Opening the file puts a record's position on the board and reads the move texts.
    static TChessBrd board;
    for (const MoveLogEntry &entry : *entries) {
        MoveTextOf(entry);
        board.SetPosition(PositionOf(entry).toStdString());
        FUZZ_CHECK(board.Position().size() == 64);
    }
    return 0;
}
