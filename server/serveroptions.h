#pragma once

#include <string>
#include <vector>

/// The command line of xadrez-server:
/// --listen HOST:PORT (default 127.0.0.1:8080; port 0 picks a free one), --db PATH (the
/// database file, made on first start), --news FILE (the news text; optional).
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string databasePath;
    std::string newsPath;
    /// Why the command line was refused; empty when it was read.
    std::string error;
};

/// Reads the arguments after the program name.
ServerOptions ParseServerOptions(const std::vector<std::string> &arguments);

/// The usage text printed with a refused command line.
std::string ServerUsage();
