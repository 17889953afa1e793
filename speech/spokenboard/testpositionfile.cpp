/*
 * Saves and loads the quick position as one text line in the home folder. Reading takes at most
 * ReadLimit bytes and turns the first line into a 64-character position, or into a Portuguese
 * message passed back through an optional error pointer.
 */
#include "testpositionfile.h"

#include "chessbrd.h"
#include "positiontext.h"

#include <QDir>
#include <QFile>

namespace {

/// More than one line of 64 squares and a line end is never needed.
constexpr qint64 ReadLimit = 1024;

std::optional<std::string> Refuse(QString *error, const QString &message) {
    // error may be null when the caller only needs success or failure.
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

QString TestPositionPath() {
    return QDir::homePath() + QStringLiteral("/chess.txt");
}

QByteArray FormatTestPosition(const std::string &position) {
    return QByteArray::fromStdString(position) + '\n';
}

std::optional<std::string> ParseTestPosition(const QByteArray &bytes, QString *error) {
    const qsizetype end = bytes.indexOf('\n');
    // With no line end, the whole of what was read is the line.
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArray word = line.toLower();
    // The keywords are compared in lower case before the emptiness and length checks, while the
    // position itself keeps the line's own case, which carries the colours.
    if (word == "init" || word == "newgame")
        return std::string(TChessBrd::InitialPosition);
    if (line.isEmpty())
        return Refuse(error, QStringLiteral("O arquivo de posição está vazio."));
    if (line.size() > 64)
        return Refuse(error, QStringLiteral("O arquivo de posição tem mais de 64 casas."));
    std::string position = line.toStdString();
    // A line of 8 letters is padded with 56 blanks, leaving the rest of the board empty.
    position.resize(64, ' ');
    if (!IsPositionText(position))
        return Refuse(error, QStringLiteral("O arquivo de posição tem caracteres inválidos."));
    return position;
}

std::optional<std::string> ReadTestPosition(const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(error, QStringLiteral("Não foi possível abrir o arquivo de posição."));
    // A first line cut off at 1024 bytes is still over 64 characters and is refused.
    return ParseTestPosition(file.read(ReadLimit), error);
}
