/*
 * Builds and parses the relay's dash-separated lines. Each builder starts from Line's
 * "player-COMMAND-" prefix, so a command without arguments ends with a dash. Parse splits at every
 * dash into sender, command and remaining fields, and ParsePromotion checks a parsed PROMOTION
 * line's fields. SplitRelayReply and LooksLikeRelayReply deal with a read page's reply, whose
 * lines are separated by "<BR>".
 */
#include "relayline.h"

namespace RelayLine {

namespace {

QString Line(int player, const char *command) {
    return QString::number(player) + QLatin1Char('-') + QLatin1String(command) + QLatin1Char('-');
}

} // namespace

std::optional<Received> Parse(const QString &line) {
    // Every dash splits, so the trailing dash of "1-MATE-" leaves an empty last field and args is
    // {""}; "0-PLAY-E2E4-1500" gives args {"E2E4", "1500"}.
    const QStringList fields = line.split(QLatin1Char('-'));
    if (fields.size() < 2 || fields[1].isEmpty())
        return std::nullopt;
    bool ok = false;
    const int sender = fields[0].toInt(&ok, 10);
    // toInt accepts surrounding spaces, so a sender field such as " 1" is refused by comparing it
    // with its trimmed form.
    if (!ok || fields[0].trimmed() != fields[0])
        return std::nullopt;
    return Received{sender, fields[1], fields.mid(2)};
}

QString Play(int player, const QString &move, qint64 usedMs) {
    // Play(0, "E2E4", 1500) gives "0-PLAY-E2E4-1500", which, unlike the other commands, has no
    // trailing dash.
    return Line(player, "PLAY") + move + QLatin1Char('-') + QString::number(usedMs);
}

QString Mate(int player) {
    return Line(player, "MATE");
}

QString DrawOffer(int player) {
    return Line(player, "EMPATE");
}

QString DrawAccepted(int player) {
    return Line(player, "ACEITOEMPATE");
}

QString Abandon(int player) {
    return Line(player, "ABANDON");
}

QString Promotion(int player, int square, char piece) {
    return Line(player, "PROMOTION") + QString::number(square) + QLatin1Char('-') +
           QLatin1Char(piece) + QLatin1Char('-');
}

QString WhiteName(const QString &name) {
    return QStringLiteral("Brancas=") + name;
}

QString BlackName(const QString &name) {
    return QStringLiteral("Pretas=") + name;
}

std::optional<PromotionChoice> ParsePromotion(const Received &line) {
    // "1-PROMOTION-57-q-" parses to args {"57", "q", ""}, which gives square 57 and piece 'q'; the
    // piece field must be exactly one character.
    if (line.args.size() < 2 || line.args[1].size() != 1)
        return std::nullopt;
    bool ok = false;
    const int square = line.args[0].toInt(&ok, 10);
    const char piece = line.args[1].at(0).toLatin1();
    // toLatin1 yields 0 for a character outside Latin-1, which is refused before the piece is
    // looked up in "qrbnp".
    if (!ok || square < 1 || square > 64 || piece == 0 || !QByteArrayView("qrbnp").contains(piece))
        return std::nullopt;
    return PromotionChoice{square, piece};
}

QStringList SplitRelayReply(const QString &reply) {
    // Both an empty reply and "<NOT>" give no lines, so callers handle them like any list.
    if (reply.isEmpty() || reply == QLatin1String("<NOT>"))
        return {};
    return reply.split(QStringLiteral("<BR>"));
}

bool LooksLikeRelayReply(const QString &reply) {
    if (reply.isEmpty() || reply == QLatin1String("<NOT>"))
        return true;
    // The server stores no empty line, none that begins with "<" and none with a line end;
    // a reply holding one is an error page or garbled, and would miscount the lines.
    for (const QString &line : reply.split(QStringLiteral("<BR>")))
        if (line.isEmpty() || line.startsWith(QLatin1Char('<')) ||
            line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            return false;
    return true;
}

} // namespace RelayLine
