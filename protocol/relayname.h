#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The folder the game window names its relay files in.
inline constexpr std::string_view RelayFolder = "\\xadrez\\games\\";
/// The extension after a relay file's game number.
inline constexpr std::string_view RelayExtension = ".txt";

/// The relay file name of a game, given as the number's text ("1234" gives "1234.txt").
std::string RelayFileName(std::string_view game);

/// The game number named by a relay file name: the number followed by ".txt", with or
/// without the programs' folder "\xadrez\games\" before it ("\xadrez\games\1234.txt" and
/// "1234.txt" are game 1234). Anything else names no game, so no name a client sends ever
/// reaches the file system.
std::optional<int> RelayGameNumber(std::string_view fileName);
