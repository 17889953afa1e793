#pragma once

#include <fstream>
#include <string>

/// Overwrites the middle of the file's third page (SQLite's pages are 4096 bytes here) with
/// bytes no page holds, as a failing disk would.
inline bool DamageThirdPage(const std::string &path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return false;
    file.seekp(2 * 4096 + 8);
    const std::string garbage(64, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    return static_cast<bool>(file);
}
