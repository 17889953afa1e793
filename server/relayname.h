#pragma once

#include <optional>
#include <string_view>

/// The game number named by a relay file name: the number followed by ".txt", with or
/// without the programs' folder "\xadrez\games\" before it ("\xadrez\games\1234.txt" and
/// "1234.txt" are game 1234). Anything else names no game, so no name a client sends ever
/// reaches the file system.
std::optional<int> RelayGameNumber(std::string_view fileName);
