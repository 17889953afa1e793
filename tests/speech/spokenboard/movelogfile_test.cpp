/*
 * Tests the move log file format. FormatMoveLogFile writes a little-endian 32-bit record count,
 * then for each record a 32-bit tag, a presence byte, and when present a 32-bit length and the
 * text. ParseMoveLogFile must read those bytes back to the same entries. Broken inputs must be
 * refused with error text and without reading past their end.
 */
#include "boardfixture.h"
#include "movelogfile.h"

#include <QtEndian>

namespace {

// Four little-endian bytes of a signed value, the layout the format uses for counts, tags and
// lengths.
QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

TEST(MoveLogFile, WritesAndReadsTheRecordList) {
    const QList<MoveLogEntry> entries = {
        {HeaderTag, QStringLiteral("12/12/2026 10:00:00")},
        {HeaderTag, QStringLiteral("1")},
        {WhiteMoveTag, QStringLiteral("pos\t53\t37\tE2E4")},
        {BlackMoveTag, QString()},
        {-7, QStringLiteral("Você")},
    };
    const QByteArray bytes = FormatMoveLogFile(entries);
    // The first 13 bytes are the count 5, the first tag, the presence byte 1 and the length 19 of
    // the date text.
    EXPECT_EQ(bytes.left(4 + 4 + 1 + 4), Int32(5) + Int32(3) + '\1' + Int32(19));
    // The last record keeps its negative tag, and "Você" is stored as four single bytes.
    EXPECT_EQ(bytes.right(4 + 1 + 4 + 4), Int32(-7) + '\1' + Int32(4) + QByteArray("Voc\xea"));
    QString error;
    const auto read = ParseMoveLogFile(bytes, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, entries);
}

TEST(MoveLogFile, ReadsAPresentTextOfLengthZeroAndIgnoresBytesAfterTheRecords) {
    // A presence byte of 1 with length 0, and a presence byte of 0 with no length after it, both
    // read as empty text; the trailing "tail" is ignored.
    const auto read =
        ParseMoveLogFile(Int32(2) + Int32(3) + '\1' + Int32(0) + Int32(1) + '\0' + "tail", nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (QList<MoveLogEntry>{{3, QString()}, {1, QString()}}));
}

TEST(MoveLogFile, RefusesBrokenFilesWithoutReadingPastTheirEnd) {
    // One well-formed record with a three-character text, reused to build the broken files.
    const QByteArray one = Int32(3) + '\1' + Int32(3) + "abc";
    const struct {
        const char *label;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short count", QByteArray("\x01\x00", 2)},
        {"no records", Int32(0)},
        {"negative count", Int32(-1) + one},
        {"count larger than the file", Int32(2) + one},
        {"huge count", Int32(0x7fffffff) + one},
        {"truncated tag", Int32(1) + QByteArray("\x03\x00", 2)},
        {"missing presence byte", Int32(1) + Int32(3)},
        {"missing length", Int32(1) + Int32(3) + '\1' + QByteArray("\x03", 1)},
        {"length larger than the file", Int32(1) + Int32(3) + '\1' + Int32(4) + "abc"},
        {"huge length", Int32(1) + Int32(3) + '\1' + Int32(0x7fffffff) + "abc"},
        {"negative length", Int32(1) + Int32(3) + '\1' + Int32(-3) + "abc"},
        {"second record cut", Int32(2) + one + Int32(1) + '\1' + Int32(2) + "x"},
    };
    // Every case must fail and also set an error message.
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ParseMoveLogFile(c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
    }
}
