#pragma once

#include <QString>
#include <optional>

/// The record of the window-message link and of the TCP messenger, kept for a link that no
/// part of the system opens yet: fields separated by "{", each followed by "{". The
/// payload holds its own fields separated by "|".
struct LinkRecord {
    QString program = QStringLiteral("XAD"); ///< the program word
    QString command;                         ///< "CONNECT", "TK", ...
    int sender = -1;                         ///< the sender's user code
    int receiver = -1;                       ///< the receiver's user code
    int number = -1;                         ///< -1 when it carries nothing
    QString payload;
};

/// "XAD{TK{7{9{-1{{" for a record.
QString FormatLinkRecord(const LinkRecord &record);

/// A record of six fields with three whole numbers; nothing for anything else.
std::optional<LinkRecord> ParseLinkRecord(const QString &line);

/// What a record's payload asks of the window.
struct LinkAction {
    enum Kind {
        Nothing,      ///< an unknown or malformed payload
        Move,         ///< "PLY|from|to": `from` and `to` 1..64
        OpponentLeft, ///< "END"
        Promotion,    ///< "PRO|sxp": `square` from the square alphabet, `piece` one of "qrbnp"
        DrawOffer,    ///< "EMP?"
        DrawAccepted, ///< "EMP!"
    };
    Kind kind = Nothing;
    int from = 0;
    int to = 0;
    int square = 0;
    char piece = 'q';
};

/// Reads a payload; squares off the board and unknown pieces give Nothing.
LinkAction ParseLinkPayload(const QString &payload);
