/*
 * Builds RIFF/WAVE bytes for the tests: Chunk frames a body, RiffWave wraps the chunks in the RIFF
 * header, and PcmWave fills a format chunk and a data chunk of 0x01 bytes. LogEvents reads a
 * speech log back as events without their first field.
 */
#include "fakes.h"

#include <QFile>
#include <QtEndian>

namespace {

// The low byte comes first. Le(16000, 4) gives 0x80 0x3E 0x00 0x00.
QByteArray Le(uint32_t value, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

} // namespace

QByteArray Chunk(const char *id, const QByteArray &body) {
    // The size field counts the body without the pad byte, and the pad keeps the next chunk at an
    // even offset.
    QByteArray out = QByteArray(id, 4) + Le(static_cast<uint32_t>(body.size()), 4) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

QByteArray RiffWave(const QByteArray &chunks) {
    // The RIFF size counts the four "WAVE" bytes plus the chunks.
    return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

QByteArray PcmFormat(uint16_t formatTag) {
    // 32000 bytes per second is 16000 frames of 2 bytes each.
    return Le(formatTag, 2) + Le(1, 2) + Le(16000, 4) + Le(32000, 4) + Le(2, 2) + Le(16, 2);
}

QByteArray PcmWave(int dataBytes) {
    return RiffWave(Chunk("fmt ", PcmFormat()) + Chunk("data", QByteArray(dataBytes, '\x01')));
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// A log that cannot be opened gives no events.
QStringList LogEvents(const QString &path) {
    QFile file(path);
    QStringList events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        events << line.section(' ', 1);
    return events;
}
