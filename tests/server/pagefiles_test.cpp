// The browser page served at /jogar/ by the real program: only the files of its folder, each
// with its type and a strict security policy, whatever path a client sends.

#include "rawhttp.h"
#include "serverprocess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

void WriteFile(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PageFiles, ServesOnlyTheFolderFilesWithTypesAndPolicy) {
    namespace fs = std::filesystem;
    ServerProcess server;
    const fs::path folder = fs::path(server.Folder()) / "jogar";
    fs::create_directories(folder / "sub");
    WriteFile(folder / "index.html", "<!doctype html><title>Xadrez</title>");
    WriteFile(folder / "app.js", "export {};");
    WriteFile(folder / "style.css", "body{}");
    WriteFile(folder / "stockfish.js", "onmessage = null;");
    WriteFile(folder / "stockfish.wasm", std::string("\0asm", 4));
    WriteFile(folder / "sub" / "inner.js", "inner");
    WriteFile(folder / ".hidden.js", "hidden");
    WriteFile(folder / "notes.bak", "backup");
    fs::create_symlink(server.NewsPath(), folder / "news.txt");
    WriteFile(server.NewsPath(), "segredo");
    server.extraArguments = {"--page", folder.string()};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());

    struct Served {
        const char *target;
        const char *type;
        const char *body;
    };
    for (const Served &file :
         {Served{"/jogar/", "text/html; charset=utf-8", "<!doctype html><title>Xadrez</title>"},
          Served{"/jogar/app.js", "text/javascript; charset=utf-8", "export {};"},
          Served{"/jogar/style.css?v=2", "text/css; charset=utf-8", "body{}"}}) {
        SCOPED_TRACE(file.target);
        const RawReply reply = http.Get(file.target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.HeaderValue("Content-Type"), file.type);
        EXPECT_EQ(reply.body, file.body);
        const std::string policy = reply.HeaderValue("Content-Security-Policy");
        EXPECT_NE(policy.find("default-src 'self'"), std::string::npos);
        EXPECT_NE(policy.find("script-src 'self';"), std::string::npos);
        EXPECT_EQ(policy.find("unsafe"), std::string::npos);
        EXPECT_EQ(reply.HeaderValue("X-Content-Type-Options"), "nosniff");
    }

    // The engine's worker alone may compile WebAssembly, and nothing may eval or run inline
    // script; its WebAssembly is served with the type browsers compile as it streams in.
    const RawReply engine = http.Get("/jogar/stockfish.js");
    EXPECT_EQ(engine.status, 200);
    const std::string enginePolicy = engine.HeaderValue("Content-Security-Policy");
    EXPECT_NE(enginePolicy.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos);
    EXPECT_EQ(enginePolicy.find("'unsafe-"), std::string::npos);
    const RawReply wasm = http.Get("/jogar/stockfish.wasm");
    EXPECT_EQ(wasm.HeaderValue("Content-Type"), "application/wasm");
    EXPECT_EQ(wasm.body, std::string("\0asm", 4));

    // Paths that leave the folder, name a sub-folder, a hidden or unknown kind of file, or a
    // link to a file elsewhere: none is served, and the server goes on serving.
    for (const char *target :
         {"/jogar/../xadrez.db", "/jogar/%2e%2e/news.txt", "/jogar/..%2fnews.txt",
          "/jogar/sub/inner.js", "/jogar//app.js", "/jogar/.hidden.js", "/jogar/notes.bak",
          "/jogar/news.txt", "/jogar/index.html/", "/jogar/APP.JS"}) {
        SCOPED_TRACE(target);
        const RawReply reply = http.Get(target);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body.find("segredo"), std::string::npos);
    }
    EXPECT_EQ(http.Post("/jogar/app.js", "x=1&").status, 404);
    const RawReply bare = http.Get("/jogar");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(bare.HeaderValue("Location"), "/jogar/");
    EXPECT_EQ(http.Get("/jogar/app.js").status, 200);
}

// Browsers keep the files and ask again at each load: a file they hold is answered 304
// without its bytes, so the engine's 1.7 MiB crosses the network once per version.
TEST(PageFiles, FilesAreRevalidatedByTheirContentTag) {
    namespace fs = std::filesystem;
    ServerProcess server;
    const fs::path folder = fs::path(server.Folder()) / "jogar";
    fs::create_directories(folder);
    WriteFile(folder / "index.html", "<!doctype html><title>Xadrez</title>");
    WriteFile(folder / "app.js", "export {};");
    WriteFile(folder / "style.css", "body{}");
    server.extraArguments = {"--page", folder.string()};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const auto conditionalGet = [&server](const std::string &target, const std::string &held) {
        return RawHttp(server.Port())
            .Send("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nIf-None-Match: " + held +
                  "\r\n\r\n");
    };

    const RawReply first = RawHttp(server.Port()).Get("/jogar/app.js");
    const std::string tag = first.HeaderValue("ETag");
    ASSERT_GT(tag.size(), 2U);
    EXPECT_TRUE(tag.starts_with('"') && tag.ends_with('"')) << tag;
    EXPECT_EQ(first.HeaderValue("Cache-Control"), "no-cache");
    EXPECT_NE(RawHttp(server.Port()).Get("/jogar/style.css").HeaderValue("ETag"), tag);

    struct Held {
        std::string value;
        int status;
    };
    for (const Held &held :
         {Held{tag, 304}, Held{"W/" + tag, 304}, Held{"\"x\", " + tag, 304}, Held{"*", 304},
          Held{"\"x\"", 200}, Held{tag.substr(1, tag.size() - 2), 200}}) {
        SCOPED_TRACE(held.value);
        const RawReply reply = conditionalGet("/jogar/app.js", held.value);
        EXPECT_EQ(reply.status, held.status);
        EXPECT_EQ(reply.HeaderValue("ETag"), tag);
        EXPECT_EQ(reply.body, held.status == 304 ? "" : "export {};");
    }
    EXPECT_EQ(conditionalGet("/jogar/nada.js", tag).status, 404);

    // Asked for with its own tag, as the page asks for its engine, a file is kept for a year
    // without asking again; the tag is the build's figure for the bytes (SHA-256).
    EXPECT_EQ(tag, "\"2e29cd9a98755c46896f7a2d56524db2\"");
    const std::string version = tag.substr(1, tag.size() - 2);
    struct Asked {
        std::string target;
        const char *cacheControl;
    };
    for (const Asked &asked :
         {Asked{"/jogar/app.js?v=" + version, "max-age=31536000, immutable"},
          Asked{"/jogar/app.js?x=1&v=" + version, "max-age=31536000, immutable"},
          Asked{"/jogar/app.js?v=0" + version.substr(1), "no-cache"},
          Asked{"/jogar/app.js?v=", "no-cache"},
          Asked{"/jogar/style.css?v=" + version, "no-cache"}}) {
        SCOPED_TRACE(asked.target);
        const RawReply reply = RawHttp(server.Port()).Get(asked.target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.HeaderValue("Cache-Control"), asked.cacheControl);
    }

    // The files are read at start: a new version is served, with a new tag, after a restart.
    ASSERT_EQ(server.Stop(), 0);
    WriteFile(folder / "app.js", "export const versao = 2;");
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawReply changed = conditionalGet("/jogar/app.js", tag);
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "export const versao = 2;");
    EXPECT_NE(changed.HeaderValue("ETag"), tag);
}

} // namespace
