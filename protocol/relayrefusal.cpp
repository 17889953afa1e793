/*
 * An empty reason, or one starting with GameClosedPrefix, closes the game.
 */
#include "relayrefusal.h"

bool RelayRefusal::ClosesGame(std::string_view reason) {
    return reason.empty() || reason.starts_with(GameClosedPrefix);
}
