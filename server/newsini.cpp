/*
 * Turns the news file into the INI text the game centre reads. NewsLines splits the file into
 * lines, and NewsIniText writes them as numbered MSG entries after the version.
 */
#include "newsini.h"

#include <vector>

namespace {

/// The file's lines without their line ends (CR LF, CR or LF), trailing empty lines dropped.
std::vector<std::string_view> NewsLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A CR LF pair is skipped as one line end, so "a\r\nb" gives two lines rather than an
        // empty line between them.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

std::string NewsIniText(std::string_view newsFile) {
    const std::vector<std::string_view> lines = NewsLines(newsFile);
    std::string text = "[XADREZ]\r\nVER=" + std::string(CurrentVersion) + "\r\n";
    // The size minus one is taken as a signed number, so an empty file gives -1 instead of
    // wrapping round.
    text += "MSGCount=" + std::to_string(static_cast<long long>(lines.size()) - 1) + "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += "MSG" + std::to_string(i) + "=" + std::string(lines[i]) + "\r\n";
    return text;
}
