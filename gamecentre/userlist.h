#pragma once

#include "presencetable.h"

#include <QSet>
#include <QStringList>

/// The text of a user's item in the list: the name, and what the invitation between the two
/// users waits for; an invitation with a clock also says its time control.
QString UserItemText(const TUser &user);

/// One change of the user list after a ping, in the order it is made, with the clip played
/// at once as it is made (empty for none).
struct UserListStep {
    enum Kind { RemoveLast, Append, SetText };
    Kind kind = SetText;
    int index = 0; ///< the item changed (SetText)
    QString text;  ///< its new text (SetText)
    QString clip;  ///< "tchau.wav" for a user leaving, "ola.wav" for one arriving,
                   ///< "convite.wav" for an invitation newly shown
    /// The item's game window opens now and names the opponent: its new text would only be
    /// heard before it (SetText).
    bool gameStartsNow = false;
};

/// The steps that make the list's items show the table: items removed from the end or
/// appended until the counts agree, then each item whose text differs set anew. An item
/// whose text stays the same is left alone and plays nothing.
QVector<UserListStep> UserListSteps(const QStringList &items, const QVector<TUser> &users);

/// Who came on line between two lists, in words: "Ana entrou.", "Ana e Bia entraram.",
/// "Ana, Bia e Caio entraram."; empty when nobody did. Users are told apart by their code.
QString ArrivalsText(const QVector<TUser> &before, const QVector<TUser> &after);

/// Who left between two lists, in words: "Ana saiu.", "Ana e Bia saíram."; empty when
/// nobody did. Users are told apart by their code.
QString DeparturesText(const QVector<TUser> &before, const QVector<TUser> &after);

/// What the list says when nobody else is on line.
inline const QString kNobodyOnLine = QStringLiteral("nenhum jogador on-line");

/// The entries whose invitation the other user has accepted (state 2) and whose game has
/// not been started here yet: the inviting side starts each of them once.
QVector<TUser> AcceptedGamesToStart(const QVector<TUser> &users, const QSet<int> &startedGames);

/// What the inviter is told when `name` accepted an invitation with another time control
/// than the `invited` one, as a peer that knows no clocks does ("Ana aceitou sem relógio: a
/// partida não terá relógio."); empty when the acceptance kept it.
QString AcceptedControlText(const QString &name, const TimeControl &invited,
                            const TimeControl &accepted);
