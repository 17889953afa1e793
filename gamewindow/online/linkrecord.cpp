/*
 * Turns a LinkRecord into its line and back, and reads a record's "|"-separated payload into a
 * LinkAction. Parsing rejects rather than repairs: a malformed line gives no record, and a
 * malformed payload gives kind Nothing.
 */
#include "linkrecord.h"

#include "squarealphabet.h"

#include <QStringList>

QString FormatLinkRecord(const LinkRecord &record) {
    // The join puts a "{" between the six fields, and the appended one ends the last field. A "{"
    // inside any field would shift every later field when the line is read back.
    return QStringList{record.program,
                       record.command,
                       QString::number(record.sender),
                       QString::number(record.receiver),
                       QString::number(record.number),
                       record.payload}
               .join(QLatin1Char('{')) +
           QLatin1Char('{');
}

std::optional<LinkRecord> ParseLinkRecord(const QString &line) {
    const QStringList fields = line.split(QLatin1Char('{'));
    // Six fields, each ended by "{", leave an empty seventh part.
    if (fields.size() != 7 || !fields[6].isEmpty())
        return std::nullopt;
    LinkRecord record;
    record.program = fields[0];
    record.command = fields[1];
    // All three numbers must read as base-10 integers; one failure drops the whole record.
    bool ok[3] = {};
    record.sender = fields[2].toInt(&ok[0], 10);
    record.receiver = fields[3].toInt(&ok[1], 10);
    record.number = fields[4].toInt(&ok[2], 10);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    record.payload = fields[5];
    return record;
}

LinkAction ParseLinkPayload(const QString &payload) {
    const QStringList fields = payload.split(QLatin1Char('|'));
    // split always returns at least one part, so fields[0] exists even for an empty payload, which
    // then matches no command.
    const QString &command = fields[0];
    LinkAction action;
    if (command == QLatin1String("PLY")) {
        bool fromOk = false, toOk = false;
        // value() gives an empty string for a missing part, and that fails toInt, so "PLY|5" stays
        // Nothing.
        const int from = fields.value(1).toInt(&fromOk, 10);
        const int to = fields.value(2).toInt(&toOk, 10);
        if (fromOk && toOk && from >= 1 && from <= 64 && to >= 1 && to <= 64)
            action = {LinkAction::Move, from, to};
    } else if (command == QLatin1String("END")) {
        action.kind = LinkAction::OpponentLeft;
    } else if (command == QLatin1String("PRO")) {
        const QString promotion = fields.value(1);
        // In "PRO|sxp" the first character names the square and the third the piece; a square of 0
        // counts as no square.
        const int square = promotion.isEmpty() ? 0 : SquareOfLetter(promotion.at(0).toLatin1());
        const char piece = promotion.size() >= 3 ? promotion.at(2).toLatin1() : '\0';
        // 'p' is accepted as a promotion piece along with the four others.
        if (square != 0 && piece != '\0' && QByteArrayView("qrbnp").contains(piece)) {
            action.kind = LinkAction::Promotion;
            action.square = square;
            action.piece = piece;
        }
    } else if (command == QLatin1String("EMP?")) {
        action.kind = LinkAction::DrawOffer;
    } else if (command == QLatin1String("EMP!")) {
        action.kind = LinkAction::DrawAccepted;
    }
    return action;
}
