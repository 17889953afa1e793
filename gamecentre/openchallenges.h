#pragma once

#include "timecontrol.h"

#include <QString>
#include <QVector>

/// One challenge line of a presence reply, as the centre keeps it (Challenge::Line).
struct OpenChallenge {
    qint64 Id = 0;
    /// The poster; for the user's own challenge, the user while it is open and the
    /// accepting player once it became a game.
    int Opponent = 0;
    QString Name;
    TimeControl Control;
    bool Rated = false;
    /// The game the challenge became; 0 while it is open.
    int Game = 0;
    /// The user's player number in that game (0 white, 1 black).
    int Player = 0;
};

/// The challenges a presence reply lists, in its order; a reply without any gives none.
QVector<OpenChallenge> ReadOpenChallenges(const QString &reply);

/// What the list says of an open challenge: "Ana: Procuro adversário: 5 minutos, valendo
/// rating"; the same words announce it when it appears.
QString ChallengeWords(const OpenChallenge &challenge);
/// What the player hears when the challenge page refused with `reason`; any other reason
/// (or none: no reply) gives a general text.
QString ChallengeRefusalWords(const QString &reason);
