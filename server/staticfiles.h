#pragma once

#include "pagereply.h"

#include <map>
#include <string>
#include <string_view>

/// The browser page's files (the script bundle, its style sheet, its HTML), served at
/// "/jogar/". The folder is read once at start into memory: a request can name only a file
/// that was found there, so no path a browser sends can reach any other file, and no request
/// waits for the disk.
class StaticFiles {
public:
    /// The address the page lives under.
    static constexpr std::string_view Prefix = "/jogar/";
    /// The most bytes kept of all files together; a folder holding more serves nothing.
    static constexpr std::size_t MaximumTotalSize = 16 * 1024 * 1024;
    /// The Content-Security-Policy of every file: scripts, styles, images, sounds and requests
    /// only from this server, no inline script or style, no frames, no plugins.
    static constexpr const char *ContentSecurityPolicy =
        "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
        "media-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
        "form-action 'self'; frame-ancestors 'none'";
    /// The engine the page runs in a Web Worker for games against the computer.
    static constexpr std::string_view EngineScript = "stockfish.js";
    /// The engine worker's policy: the page's, with 'wasm-unsafe-eval', without which a
    /// browser refuses to compile the engine's WebAssembly. It allows compiling WebAssembly
    /// only, not eval() nor inline script, and a worker takes the policy of its own script,
    /// so the page itself keeps the stricter one.
    static constexpr const char *EngineScriptPolicy =
        "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
        "img-src 'self'; media-src 'self'; connect-src 'self'; object-src 'none'; "
        "base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

    /// Serves nothing: no folder was found.
    StaticFiles() = default;
    /// Reads every regular file directly inside `folder` whose name and extension the page
    /// uses; sub-folders, symbolic links and other names are left out.
    explicit StaticFiles(const std::string &folder);

    /// Whether any file was read.
    bool Empty() const { return m_files.empty(); }
    /// Why the folder gave no files; empty when it did.
    const std::string &ErrorText() const { return m_error; }

    /// How long a browser keeps a file asked for with its own tag: a year, without asking
    /// again, since another version of the file has another tag and so another address.
    static constexpr const char *TaggedCacheControl = "max-age=31536000, immutable";

    /// GET of a path under Prefix ("" is the page itself, index.html): the file with its
    /// content type, its ETag and the security headers, or 404. Browsers keep the files but
    /// ask again at each use (Cache-Control "no-cache"): when `ifNoneMatch` (the request's
    /// If-None-Match) names the file's ETag the answer is 304 without the file. When
    /// `version` (the query's "v") is the file's tag without its quotes, the address names
    /// these bytes alone and the browser keeps them (TaggedCacheControl): the page asks for
    /// its engine so, and a later visit fetches none of its bytes.
    PageReply Serve(std::string_view name, std::string_view ifNoneMatch = {},
                    std::string_view version = {}) const;

    /// The strong ETag of a file's bytes: the first 16 bytes of its SHA-256 in hexadecimal,
    /// quoted; the page's build names its engine's files with the same figure.
    static std::string EntityTag(std::string_view content);
    /// Whether an If-None-Match value ("*", or tags separated by commas, weak or strong)
    /// names `tag`.
    static bool Names(std::string_view ifNoneMatch, std::string_view tag);

    /// The Content-Type for a file name, or empty when the page has no such kind of file.
    static std::string ContentType(std::string_view name);
    /// The page's folder when none is named: "jogar" next to the program (the build tree),
    /// else the installed "../share/xadrez-server/jogar"; empty when neither exists.
    static std::string DefaultFolder();

private:
    struct File {
        std::string contentType;
        std::string body;
        /// EntityTag of the body, computed once when the file is read.
        std::string etag;
    };
    std::map<std::string, File, std::less<>> m_files;
    std::string m_error;
};
