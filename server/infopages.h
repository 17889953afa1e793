#pragma once

#include "pagereply.h"

#include <string>

/// The pages the host writes for people: the news the game centre shows after each login,
/// the site's first page and the download page.
class InfoPages {
public:
    /// The largest news file read; anything after it is left out.
    static constexpr std::size_t MaximumNewsSize = 64 * 1024;

    /// newsPath: the text file the host edits, one news line per line (UTF-8). It is read
    /// on every request, so an edit shows at the next login; a missing file means no news.
    explicit InfoPages(std::string newsPath) : m_newsPath(std::move(newsPath)) {}

    /// GET "/xadrez/gameid.html": the INI text with the version and the news lines.
    PageReply News() const;
    /// GET "/": the site's first page, which leads to the browser page and the registration.
    PageReply Home() const;
    /// "/downloads/download.asp?txtcod=9": the download page.
    PageReply Download() const;

private:
    std::string m_newsPath;
};
