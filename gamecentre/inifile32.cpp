/*
 * Parses INI text into Sections held in memory and reads values from them by section and key,
 * ignoring letter case. Reads are chained: ReadLines calls ReadInteger, which calls ReadString,
 * which calls FindKey, which calls FindSection. Each lookup scans from the start, so the first
 * matching section and the first matching key line win.
 */
#include "inifile32.h"

#include "wholenumbers.h"

#include <QRegularExpression>

void tinifile32::LoadFromText(const QString &text) {
    Sections.clear();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineEnd)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')))
            Sections.append({line, {}});
        else if (!Sections.isEmpty())
            Sections.last().lines.append(line);
    }
}

int tinifile32::FindSection(const QString &name) const {
    // Trimming happens after the brackets are added, so blanks inside the name stay: " a" looks
    // for "[ A]". The header is compared untrimmed, so a header with a trailing blank never
    // matches.
    const QString wanted = (QLatin1Char('[') + name + QLatin1Char(']')).toUpper().trimmed();
    for (int i = 0; i < Sections.size(); ++i)
        if (Sections[i].header.toUpper() == wanted)
            return i;
    return -1;
}

int tinifile32::FindKey(const QString &section, const QString &key) const {
    const int found = FindSection(section);
    if (found < 0)
        return -1;
    const QString start = key.toUpper() + QLatin1Char('=');
    const QStringList &lines = Sections[found].lines;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty() && lines[i].toUpper().startsWith(start))
            return i;
    return -1;
}

QString tinifile32::ReadString(const QString &section, const QString &key,
                               const QString &fallback) const {
    const int line = FindKey(section, key);
    if (line < 0)
        return fallback;
    // FindSection is called again for the index; it gives the same section FindKey searched.
    const QString &text = Sections[FindSection(section)].lines[line];
    // The value starts after the first "=", so later ones stay in it: "A=b=c" reads "b=c".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1);
}

int tinifile32::ReadInteger(const QString &section, const QString &key, int fallback) const {
    const QString value = ReadString(section, key, QString());
    if (value.isEmpty())
        return fallback;
    return ReadWholeNumber(value).value_or(fallback);
}

QString tinifile32::ReadLines(const QString &section, const QString &key,
                              const QString &fallback) const {
    // The count holds the last index, not the number of lines: "KCount=2" reads K0, K1 and K2.
    const int last = ReadInteger(section, key + QStringLiteral("Count"), 0);
    if (last < 0)
        return fallback;
    // A count of two thousand million from a broken page must not freeze the window.
    if (last >= kMaxLines)
        return fallback;
    QString text;
    for (int i = 0; i <= last; ++i)
        text += ReadString(section, key + QString::number(i), QString()) + QStringLiteral("\r\n");
    return text;
}
