// The web INI reader: any text gives sections whose every key can be read as a text, a
// number and a value of several lines, and a section found by name is one of them.

#include "fuzzinput.h"
#include "inifile32.h"
#include "replytext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const tinifile32 ini(DecodeReplyText(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))));
    // Every section and key the text names, plus the ones the centre reads.
    for (const tinifile32::Section &section : ini.Sections) {
        const QString name = section.header.mid(1).chopped(section.header.endsWith(']') ? 1 : 0);
        const int index = ini.FindSection(name);
        FUZZ_CHECK(index >= -1 && index < ini.Sections.size());
        for (const QString &line : section.lines) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            ini.ReadString(name, key, QStringLiteral("-"));
            ini.ReadInteger(name, key, -1);
            const QString lines =
                ini.ReadLines(name, key.chopped(key.endsWith(QLatin1String("Count")) ? 5 : 0),
                              QStringLiteral("-"));
            FUZZ_CHECK(lines.size() < 64 * 1024 * 1024);
        }
    }
    ini.ReadString(QStringLiteral("versao"), QStringLiteral("numero"), QString());
    ini.ReadLines(QStringLiteral("noticias"), QStringLiteral("linha"), QString());
    return 0;
}
