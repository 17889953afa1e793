/*
 * Serves the news as INI text built from a file read on every call, and the home and download
 * pages as HTML.
 */
#include "infopages.h"

#include "htmlpages.h"
#include "newsini.h"

#include <fstream>

PageReply InfoPages::News() const {
    std::string text;
    if (!m_newsPath.empty()) {
        std::ifstream file(m_newsPath, std::ios::binary);
        text.resize(MaximumNewsSize);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A short read leaves the stream failed and gcount gives the bytes read; a full read keeps
        // exactly MaximumNewsSize bytes, cutting a longer file there. A missing file reads
        // nothing, so the text is empty.
        text.resize(file ? text.size() : static_cast<std::size_t>(file.gcount()));
    }
    return TextReply(NewsIniText(text));
}

PageReply InfoPages::Download() const {
    return HtmlReply(DownloadPage());
}

PageReply InfoPages::Home() const {
    return HtmlReply(HomePage());
}
