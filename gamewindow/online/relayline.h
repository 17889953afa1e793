#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The relay lines two game windows exchange: the sender's player number (0 white, 1
/// black), a command word and its arguments, separated by "-".
namespace RelayLine {

/// A received line split into its fields.
struct Received {
    int sender = 0;
    QString command;  ///< "PLAY", "ABANDON", "EMPATE", ...
    QStringList args; ///< the fields after the command
};

/// The line's sender and command, or nothing when the line carries none: an empty command
/// or a sender that is not a whole number ("Brancas=Ana", "x-PLAY-E7E5").
std::optional<Received> Parse(const QString &line);

/// "n-PLAY-E2E4-used": an own move and the mover's total used milliseconds.
QString Play(int player, const QString &move, qint64 usedMs);
/// "n-MATE-": the sender was mated.
QString Mate(int player);
/// "n-EMPATE-": a draw offer.
QString DrawOffer(int player);
/// "n-ACEITOEMPATE-": a draw accepted, or no mating material left.
QString DrawAccepted(int player);
/// "n-ABANDON-": the sender resigned.
QString Abandon(int player);
/// "n-PROMOTION-square-piece-": the piece (one of "qrbnp") chosen on square 1..64.
QString Promotion(int player, int square, char piece);
/// "Brancas=name", written once by black's window at the start.
QString WhiteName(const QString &name);
/// "Pretas=name", written once by black's window at the start.
QString BlackName(const QString &name);

/// A PROMOTION line's square and piece, checked: the square 1..64, the piece one of "qrbnp".
struct PromotionChoice {
    int square = 0;
    char piece = 'q';
};
std::optional<PromotionChoice> ParsePromotion(const Received &line);

/// The lines of a "/includes/rec.asp" reply: split at "<BR>"; "<NOT>" and an empty reply
/// hold none.
QStringList SplitRelayReply(const QString &reply);

/// Whether a relay page's reply text can be its lines: "<NOT>", or lines the server could
/// have stored (none empty, none beginning with "<", none with a line end). An error page
/// or a garbled reply is not.
bool LooksLikeRelayReply(const QString &reply);

} // namespace RelayLine
