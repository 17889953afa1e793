/*
 * Turns a game number's text into its relay file name and recovers the number from a file name,
 * accepting the folder and extension in any case.
 */
#include "relayname.h"

#include "wholenumber.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string RelayFileName(std::string_view game) {
    return std::string(game).append(RelayExtension);
}

std::optional<int> RelayGameNumber(std::string_view fileName) {
    // The programs came from a system whose file names ignore case, so the folder and the
    // extension are compared that way.
    constexpr std::string_view folder = RelayFolder;
    constexpr std::string_view extension = RelayExtension;
    // The folder is removed only when something follows it; then the extension must end the name
    // with at least one character before it, so "\XADREZ\games\1234.TXT" leaves "1234" for
    // ParseCode.
    if (fileName.size() > folder.size() &&
        EqualsIgnoringCase(fileName.substr(0, folder.size()), folder))
        fileName.remove_prefix(folder.size());
    if (fileName.size() <= extension.size() ||
        !EqualsIgnoringCase(fileName.substr(fileName.size() - extension.size()), extension))
        return std::nullopt;
    fileName.remove_suffix(extension.size());
    return ParseCode(fileName);
}
