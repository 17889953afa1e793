#include "staticfiles.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

/// File names the page uses: lower-case letters, digits, ".", "-" and "_", not starting
/// with a dot.
bool IsPlainName(std::string_view name) {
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
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        m_error = "cannot read the page folder " + folder + ": " + error.message();
        return;
    }
    std::size_t total = 0;
    for (const fs::directory_entry &entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string type = ContentType(name);
        // A link is not followed: it could name any file the server may read.
        if (!IsPlainName(name) || type.empty() ||
            entry.symlink_status(error).type() != fs::file_type::regular)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        total += body.size();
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
        m_files.emplace(name, File{type, std::move(body)});
    }
    if (m_files.empty() && m_error.empty())
        m_error = "the page folder " + folder + " holds no page file";
}

PageReply StaticFiles::Serve(std::string_view name) const {
    if (name.empty())
        name = "index.html";
    const auto found = m_files.find(name);
    if (found == m_files.end())
        return Refusal(404, "no such file");
    PageReply reply;
    reply.contentType = found->second.contentType;
    reply.body = found->second.body;
    reply.headers = {
        {"Content-Security-Policy",
         name == EngineScript ? EngineScriptPolicy : ContentSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-cache"},
    };
    return reply;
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
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path besideProgram = program.parent_path() / "jogar";
    const fs::path installed = program.parent_path() / ".." / "share" / "xadrez-server" / "jogar";
    for (const fs::path &folder : {besideProgram, installed})
        if (fs::is_directory(folder, error))
            return folder.lexically_normal().string();
    return {};
}
