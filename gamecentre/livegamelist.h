#pragma once

#include "livegameline.h"

#include <QString>
#include <QVector>

/// "Partidas em andamento": the request for the games being played, and the words the list
/// and the greeting after a login say of them, without widgets.
namespace LiveGameList {

/// The shortcut of "Partidas em andamento", as the window sets it and the greeting names it.
inline constexpr const char *Shortcut = "Ctrl+E";

/// The list's body: every game `player` may find, the player's own first.
QString Body(int player);
/// The games of the server's `reply`, in its order; lines that name no game are left out.
QVector<LiveGameLine::Game> Read(const QString &reply);

/// One game in words: "Ana (1612) contra Bruno (1500 provisório), 10 minutos mais 5 segundos
/// por jogada, lance 23"; the player's own, "Sua partida contra Bruno, você joga com as
/// brancas, sem relógio, lance 1".
QString ItemText(const LiveGameLine::Game &game);
/// What the list says of itself: "Partidas em andamento: 3", or that there is none.
QString HeaderText(int count);
/// Said once after a login when the player has games being played: "Você tem uma partida em
/// andamento contra Ana: Ctrl+E para voltar"; empty when the player has none.
QString GreetingText(const QVector<LiveGameLine::Game> &games);

} // namespace LiveGameList
