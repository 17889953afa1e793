/*
 * Tests reading a test-position file: the first line must be a 64-character placement, a shorter
 * first rank is padded with blanks, and INIT or newgame stand for the initial position. Anything
 * else is refused with an error message.
 */
#include "boardfixture.h"
#include "testpositionfile.h"

TEST(TestPositionFile, ReadsTheFirstLineAsThePosition) {
    const std::string start = TChessBrd::InitialPosition;
    const std::string kings = Placement("4k3/8/8/8/8/8/8/4K3");
    const struct {
        QByteArray bytes;
        std::string position;
    } cases[] = {
        {FormatTestPosition(start), start},
        {QByteArray::fromStdString(kings) + "\r\nsecond line", kings},
        {QByteArray::fromStdString(kings), kings},
        {"rnbqkbnr", "rnbqkbnr" + std::string(56, ' ')},
        {"INIT\n", start},
        {"newgame", start},
    };
    for (const auto &c : cases) {
        QString error;
        const auto position = ParseTestPosition(c.bytes, &error);
        ASSERT_TRUE(position) << c.bytes.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*position, c.position);
    }
}

TEST(TestPositionFile, RefusesWhatIsNoPosition) {
    const QByteArray cases[] = {
        QByteArray(),
        "\n" + QByteArray(TChessBrd::InitialPosition),
        QByteArray(TChessBrd::InitialPosition) + "K",
        "rnbqkbnr/pppppppp",
        "init ",
        QByteArray("rnbq\0kbnr", 9),
        QByteArray("\xc3\xa9", 2),
        QByteArray(5000, 'p'),
    };
    for (const QByteArray &bytes : cases) {
        QString error;
        EXPECT_FALSE(ParseTestPosition(bytes, &error)) << bytes.left(30).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
