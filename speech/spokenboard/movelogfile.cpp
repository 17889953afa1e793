/*
 * Reads and writes the game file's binary move log. ByteReader walks a byte array and reports a
 * failed read instead of going past its end. ParseMoveLogFile turns every failed read or
 * impossible count into the same player message through Refuse, and FormatMoveLogFile writes that
 * layout back. ReadMoveLogFile opens the file, refuses one above the size limit, and hands the
 * bytes to the parser.
 */
#include "movelogfile.h"

#include <QFile>
#include <QtEndian>

namespace {

/// Reads little-endian numbers and byte runs, never past the end.
class ByteReader {
public:
    // Holds a reference, so the array must outlive the reader.
    explicit ByteReader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype Left() const { return m_bytes.size() - m_pos; }

    bool ReadInt32(qint32 &value) {
        if (Left() < 4)
            return false;
        value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }

    bool ReadByte(quint8 &value) {
        if (Left() < 1)
            return false;
        value = static_cast<quint8>(m_bytes[m_pos]);
        ++m_pos;
        return true;
    }

    bool ReadBytes(qsizetype count, QByteArray &out) {
        // A negative length read from a damaged file fails here before it reaches mid.
        if (count < 0 || Left() < count)
            return false;
        out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

/// The smallest record: a tag and a presence byte.
constexpr qsizetype MinRecordSize = 5;

// Sets the message only when the caller gave somewhere to put it, and always returns no entries.
std::optional<QList<MoveLogEntry>> Refuse(QString *error, const QString &message) {
    if (error)
        *error = message;
    return std::nullopt;
}

void AppendInt32(QByteArray &bytes, qint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

} // namespace

std::optional<QList<MoveLogEntry>> ParseMoveLogFile(const QByteArray &bytes, QString *error) {
    const QString broken = QStringLiteral("O arquivo não é um jogo salvo ou está danificado.");
    if (bytes.isEmpty())
        return Refuse(error, QStringLiteral("O arquivo está vazio."));
    ByteReader reader(bytes);
    qint32 count = 0;
    // Each record needs at least five bytes, so the count is checked before any record is read.
    // With 12 bytes left, 12 / 5 is 2, and a count of 3 is refused.
    if (!reader.ReadInt32(count) || count <= 0 || count > reader.Left() / MinRecordSize)
        return Refuse(error, broken);

    QList<MoveLogEntry> entries;
    for (qint32 i = 0; i < count; ++i) {
        MoveLogEntry entry;
        quint8 present = 0;
        if (!reader.ReadInt32(entry.tag) || !reader.ReadByte(present))
            return Refuse(error, broken);
        if (present) {
            qint32 length = 0;
            QByteArray text;
            if (!reader.ReadInt32(length) || !reader.ReadBytes(length, text))
                return Refuse(error, broken);
            // A present text of length zero also ends up empty, the same as an absent one.
            entry.text = QString::fromLatin1(text);
        }
        entries.append(entry);
    }
    return entries;
}

QByteArray FormatMoveLogFile(const QList<MoveLogEntry> &entries) {
    QByteArray bytes;
    AppendInt32(bytes, static_cast<qint32>(entries.size()));
    for (const MoveLogEntry &entry : entries) {
        AppendInt32(bytes, entry.tag);
        // An empty text is written as presence 0 with no length, and the parser reads that back as
        // the same tag with an empty text.
        if (entry.text.isEmpty()) {
            bytes.append('\0');
            continue;
        }
        const QByteArray text = entry.text.toLatin1();
        bytes.append('\1');
        AppendInt32(bytes, static_cast<qint32>(text.size()));
        bytes.append(text);
    }
    return bytes;
}

std::optional<QList<MoveLogEntry>> ReadMoveLogFile(const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(error, QStringLiteral("Não foi possível abrir o arquivo."));
    if (file.size() > MaxMoveLogFileSize)
        return Refuse(error, QStringLiteral("O arquivo é grande demais para ser um jogo salvo."));
    // Reads no more than the limit, even if the file grew after the size check.
    return ParseMoveLogFile(file.read(MaxMoveLogFileSize), error);
}
