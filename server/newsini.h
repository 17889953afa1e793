#pragma once

#include <string>
#include <string_view>

/// The version the game centre must have; another text sends players to the download page.
inline constexpr std::string_view CurrentVersion = "1.0";

/// The news page the game centre reads after each login: section "XADREZ" with VER, and the
/// news file's lines as MSG0.. with MSGCount the number of the last line. A file with no
/// lines gives MSGCount -1, which leaves the centre's news box empty. Lines end in CR LF.
std::string NewsIniText(std::string_view newsFile);
