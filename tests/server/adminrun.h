#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

/// How a run of xadrez-admin ended.
struct AdminRun {
    int status = -1;
    std::string output;
    std::string errors;
};

/// Runs the real xadrez-admin (XADREZ_ADMIN_PROGRAM) with `arguments`, already quoted for the
/// shell, after the shell commands `before` (such as a file-size limit); its standard output
/// and error are kept apart.
inline AdminRun RunAdminProgram(const std::string &arguments, const std::string &before = {}) {
    char errors[] = "/tmp/xadrez-admin-errors-XXXXXX";
    const int errorsFile = mkstemp(errors);
    if (errorsFile >= 0)
        close(errorsFile);
    const std::string command =
        before + std::string(XADREZ_ADMIN_PROGRAM) + " " + arguments + " 2>'" + errors + "'";
    AdminRun run;
    char buffer[512];
    if (FILE *pipe = popen(command.c_str(), "r")) {
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            run.output.append(buffer, got);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (FILE *file = std::fopen(errors, "r")) {
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file))
            run.errors.append(buffer, got);
        std::fclose(file);
    }
    std::remove(errors);
    return run;
}
