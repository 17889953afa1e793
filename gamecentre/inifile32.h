#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// An INI text held in memory, for reading. Sections and keys are found without regard to
/// letter case; a value of several lines under key K is kept as "KCount" (the number of the
/// last line) and the keys K0 .. KN.
///
/// Layout: lines end at CR LF, CR or LF; empty lines are ignored; a line starting with "["
/// starts a section and is its header; other lines belong to the latest section (those above
/// the first header are dropped) and are kept exactly as they stand; a key line is the key,
/// "=" and the value, which runs to the end of the line.
class tinifile32 {
public:
    /// One section: its header line as it stood (brackets included) and its lines in order.
    struct Section {
        QString header;
        QStringList lines;
    };

    /// An empty INI.
    tinifile32() = default;
    /// The INI read from a text.
    explicit tinifile32(const QString &text) { LoadFromText(text); }
    virtual ~tinifile32() = default;

    /// Replaces the sections with those of a text.
    void LoadFromText(const QString &text);

    /// The most lines ReadLines gathers into one value.
    static constexpr int kMaxLines = 1000;

    /// The sections in the order of the text.
    QList<Section> Sections;

    /// Index in Sections of the section named `name` (the first whose header, in upper
    /// case, equals "[NAME]" trimmed), or -1.
    int FindSection(const QString &name) const;
    /// Index within its section of the first line that starts with the key and "=" (in any
    /// letter case; a blank before "=" does not match), or -1.
    int FindKey(const QString &section, const QString &key) const;
    /// The text after the key line's first "=", or `fallback` when the section or key is
    /// missing.
    QString ReadString(const QString &section, const QString &key, const QString &fallback) const;
    /// The value as a whole number (blanks, sign, digits, "$" for hexadecimal); `fallback`
    /// when it is missing, empty, or not entirely a number.
    int ReadInteger(const QString &section, const QString &key, int fallback) const;
    /// The lines K0 .. KN of a value of several lines, N read from "KCount" (0 when missing),
    /// each line followed by CR LF; a missing line reads as empty. `fallback` when N is
    /// negative, or when it names kMaxLines lines or more.
    QString ReadLines(const QString &section, const QString &key, const QString &fallback) const;
};
