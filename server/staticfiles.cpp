/*
 * Loads the page folder into memory once, in the constructor, and serves only from that map. A
 * folder entry is kept only if IsPlainName passes, ContentType knows its ending and it is a
 * regular file rather than a link; its bytes are read whole and tagged with EntityTag. A read
 * error or passing MaximumTotalSize clears every file, so a partial folder is never served. Serve
 * answers 304 when If-None-Match names the tag, otherwise the bytes with the security headers. It
 * allows long caching only when the query's version matches the tag.
 */
#include "staticfiles.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sodium.h>
#include <utility>

namespace {

/// File names the page uses: lower-case letters, digits, ".", "-" and "_", not starting
/// with a dot.
bool IsPlainName(std::string_view name) {
    // The leading-dot rule keeps out hidden files and "..", and the character set leaves no path
    // separator.
    if (name.empty() || name.front() == '.' || name.size() > 100)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

} // namespace

StaticFiles::StaticFiles(const std::string &folder) {
    namespace fs = std::filesystem;
    // The ETags' hash; the library may be set up more than once.
    if (sodium_init() < 0) {
        m_error = "the hash library did not start";
        return;
    }
    std::error_code error;
    // The error_code form reports a missing or unreadable folder without throwing.
    fs::directory_iterator entries(folder, error);
    if (error) {
        m_error = "cannot read the page folder " + folder + ": " + error.message();
        return;
    }
    std::size_t total = 0;
    // The iterator lists only the folder's own entries, never those of sub-folders.
    for (const fs::directory_entry &entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string type = ContentType(name);
        // A link is not followed: it could name any file the server may read.
        if (!IsPlainName(name) || type.empty() ||
            entry.symlink_status(error).type() != fs::file_type::regular)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The size is counted before the check, so the file that crosses the limit is refused too.
        total += body.size();
        // Reading to the end sets only eofbit; a stream that is not good for any other reason
        // failed to read.
        if (!in.good() && !in.eof()) {
            m_error = "cannot read " + entry.path().string();
            m_files.clear();
            return;
        }
        if (total > MaximumTotalSize) {
            m_error = "the page folder " + folder + " holds more than the server keeps";
            m_files.clear();
            return;
        }
        std::string etag = EntityTag(body);
        m_files.emplace(name, File{type, std::move(body), std::move(etag)});
    }
    // An empty folder is reported too, so the caller can say why nothing is served.
    if (m_files.empty() && m_error.empty())
        m_error = "the page folder " + folder + " holds no page file";
}

PageReply StaticFiles::Serve(std::string_view name, std::string_view ifNoneMatch,
                             std::string_view version) const {
    if (name.empty())
        name = "index.html";
    const auto found = m_files.find(name);
    if (found == m_files.end())
        return Refusal(404, "no such file");
    const File &file = found->second;
    // The version is compared with quotes added: for the tag "abc" with its quotes, the query
    // v=abc matches.
    const bool tagged = !version.empty() && '"' + std::string(version) + '"' == file.etag;
    const char *cacheControl = tagged ? TaggedCacheControl : "no-cache";
    PageReply reply;
    // Cache-Control goes out with the 304 as well, so the browser keeps the same caching rule for
    // its copy.
    if (Names(ifNoneMatch, file.etag)) {
        reply.status = 304;
        // A 304 has no body, so it carries no Content-Type.
        reply.contentType.clear();
        reply.headers = {{"ETag", file.etag}, {"Cache-Control", cacheControl}};
        return reply;
    }
    reply.contentType = file.contentType;
    // The files live as long as the server: sent from where they are kept.
    reply.lastingBody = file.body;
    reply.headers = {
        {"Content-Security-Policy",
         name == EngineScript ? EngineScriptPolicy : ContentSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", cacheControl},
        {"ETag", file.etag},
    };
    return reply;
}

std::string StaticFiles::EntityTag(std::string_view content) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char *>(content.data()),
                       content.size());
    // Sixteen of the thirty-two hash bytes give 32 hex digits, 34 characters with the quotes; the
    // extra array byte holds the zero sodium_bin2hex writes.
    constexpr std::size_t kept = 16;
    std::array<char, kept * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), kept);
    return "\"" + std::string(hex.data(), kept * 2) + "\"";
}

bool StaticFiles::Names(std::string_view ifNoneMatch, std::string_view tag) {
    // Browsers compare the tags weakly for If-None-Match: "W/" is left out.
    const auto trim = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return std::string_view();
        // Both ends are trimmed of spaces and tabs: " \"ab\" " becomes "\"ab\"".
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view one = trim(ifNoneMatch.substr(0, comma));
        // The last item has no comma after it, so the rest becomes empty and the loop ends.
        ifNoneMatch =
            comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
        if (one == "*")
            return true;
        // With "W/" dropped, "W/\"ab\"" matches the strong tag "\"ab\"".
        if (one.starts_with("W/"))
            one.remove_prefix(2);
        if (one == tag)
            return true;
    }
    return false;
}

std::string StaticFiles::ContentType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".wav", "audio/wav"},
        {".ogg", "audio/ogg"},
        {".wasm", "application/wasm"},
    }};
    for (const auto &[ending, type] : types)
        if (name.size() > ending.size() && name.ends_with(ending))
            return std::string(type);
    return {};
}

std::string StaticFiles::DefaultFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    // The program's own path is read from Linux's /proc, and without it no default is given.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path besideProgram = program.parent_path() / "jogar";
    const fs::path installed = program.parent_path() / ".." / "share" / "xadrez-server" / "jogar";
    // The build tree is tried before the installed folder, and lexically_normal folds away the
    // "..".
    for (const fs::path &folder : {besideProgram, installed})
        if (fs::is_directory(folder, error))
            return folder.lexically_normal().string();
    return {};
}
