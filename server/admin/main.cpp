// xadrez-admin: the host's tool for the game server's database, safe to run while the server
// serves. Each action writes one line saying what it did, or why it could not.

#include "accountadmin.h"
#include "backuprotation.h"
#include "databasebackup.h"
#include "livefigures.h"
#include "localpage.h"
#include "monitorpages.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Passed to PlanBackupRotation; the usage text states the same 7 and 4.
constexpr int DailyCopies = 7;
constexpr int WeeklyCopies = 4;

const char *Usage() {
    return "usage: xadrez-admin --db PATH backup FILE\n"
           "       xadrez-admin --db PATH backup-rotate FOLDER [--date AAAA-MM-DD]\n"
           "       xadrez-admin --db PATH contas [TEXTO]\n"
           "       xadrez-admin --db PATH desativar LOGIN | reativar LOGIN\n"
           "       xadrez-admin --db PATH renomear LOGIN \"Novo Nome\"\n"
           "       xadrez-admin --db PATH nova-senha LOGIN\n"
           "       xadrez-admin --db PATH encerrar-partida NUMERO "
           "brancas|pretas|empate|anulada\n"
           "       xadrez-admin --db PATH cifras [PORTA]\n"
           "  backup            copies the live database to FILE\n"
           "  backup-rotate     today's copy in FOLDER, keeping 7 daily and 4 weekly copies\n"
           "  contas            lists the accounts whose login or name holds TEXTO\n"
           "  desativar         the account cannot log in and its sessions end\n"
           "  reativar          the account can log in again\n"
           "  renomear          changes the name the other players see\n"
           "  nova-senha        prints a one-time password the next login must change\n"
           "  encerrar-partida  ends a game being played with that result\n"
           "  cifras            players on line, games live, requests per second and the\n"
           "                    database's size, from the server on this machine's PORTA\n"
           "                    (default 8080)\n";
}

// Status 2 marks a wrong command line and is followed by the usage text. Failed's status 1 marks
// an action that was asked for correctly but did not succeed.
int UsageError(const std::string &problem) {
    std::cerr << "xadrez-admin: " << problem << "\n" << Usage();
    return 2;
}

int Failed(const std::string &problem) {
    std::cerr << "xadrez-admin: " << problem << "\n";
    return 1;
}

// The success line goes to standard output and a failure to standard error, so each action prints
// exactly one of them.
int Backup(const std::string &database, const std::string &target) {
    const BackupOutcome outcome = BackupDatabase(database, target);
    if (!outcome.ok)
        return Failed("backup failed: " + outcome.error);
    std::cout << "xadrez-admin: backup of " << database << " written to " << target << " ("
              << outcome.bytes << " bytes)" << std::endl;
    return 0;
}

// The folder's names are listed before today's copy is written, so the plan sees only the copies
// already there. The daily copy comes first; the weekly copy and the removals depend on it.
int BackupRotate(const std::string &database, const std::string &folder,
                 std::chrono::year_month_day today) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> names;
    // With the error_code form, a missing or unreadable folder sets error instead of throwing, and
    // the loop then yields nothing.
    for (const auto &entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    if (error)
        return Failed("cannot read the folder " + folder + ": " + error.message());
    const BackupRotation plan = PlanBackupRotation(names, today, DailyCopies, WeeklyCopies);
    const fs::path daily = fs::path(folder) / plan.dailyName;
    // When the backup fails, no weekly copy is made and no old copy is removed, so the folder
    // keeps what it had.
    if (const int status = Backup(database, daily.string()); status != 0)
        return status;
    if (plan.weeklyName) {
        // The weekly copy is the day's copy under a second name; the two stay independent.
        const fs::path weekly = fs::path(folder) / *plan.weeklyName;
        fs::copy_file(daily, weekly, fs::copy_options::overwrite_existing, error);
        if (error)
            return Failed("cannot make the weekly copy " + weekly.string() + ": " +
                          error.message());
        std::cout << "xadrez-admin: weekly copy " << weekly.string() << std::endl;
    }
    // Each remove call resets error, so every message reflects only its own file. A failed removal
    // is reported, but the command still ends with status 0.
    for (const std::string &name : plan.stale) {
        fs::remove(fs::path(folder) / name, error);
        std::cout << "xadrez-admin: old copy " << name
                  << (error ? " could not be removed: " + error.message() : " removed")
                  << std::endl;
    }
    return 0;
}

/// The account and game commands: each takes this many arguments after its name.
struct AccountCommand {
    const char *name;
    std::size_t least;
    std::size_t most;
};
// main checks these counts before RunAccountCommand runs, which lets RunAccountCommand index rest
// without further checks, for example rest[1] for renomear.
constexpr AccountCommand AccountCommands[] = {
    {"contas", 0, 1},   {"desativar", 1, 1},  {"reativar", 1, 1},
    {"renomear", 2, 2}, {"nova-senha", 1, 1}, {"encerrar-partida", 2, 2},
};

int RunAccountCommand(const std::string &database, const std::string &command,
                      const std::vector<std::string> &rest) {
    // A wrong path must not leave a new empty database behind.
    std::error_code error;
    // is_regular_file is false both for a missing path and for a folder, and the error_code form
    // keeps it from throwing.
    if (!std::filesystem::is_regular_file(database, error))
        return Failed("no database file at " + database);
    GameDatabase games;
    if (!games.Open(database))
        return Failed("cannot open the database " + database + ": " + games.ErrorText());
    // The hasher must be ready before any command runs, including those that hash nothing, such as
    // contas.
    const PasswordHasher hasher;
    if (!hasher.Ready())
        return Failed("libsodium could not start");
    AccountAdmin admin(games, hasher);
    AdminResult result;
    // Only the commands in AccountCommands reach this point, so the last else handles
    // encerrar-partida.
    if (command == "contas")
        result = admin.ListAccounts(rest.empty() ? std::string() : rest[0]);
    else if (command == "desativar" || command == "reativar")
        result = admin.SetDisabled(rest[0], command == "desativar");
    else if (command == "renomear")
        result = admin.Rename(rest[0], rest[1]);
    else if (command == "nova-senha")
        result = admin.ResetPassword(rest[0]);
    else
        result = admin.EndGame(rest[0], rest[1]);
    // On failure only the reason goes out, to standard error; the listing is not printed.
    if (!result.ok)
        return Failed(command + ": " + result.line);
    for (const std::string &line : result.listing)
        std::cout << line << "\n";
    std::cout << "xadrez-admin: " << command << ": " << result.line << std::endl;
    // The password goes to the administrator's terminal, apart from the log line.
    if (!result.secret.empty())
        std::cerr << "one-time password: " << result.secret << std::endl;
    return 0;
}

// The first reading's failure skips the second, and the whole command then reports that the server
// does not answer. A reading fails when the page cannot be fetched, its status is not 200, or a
// gauge is missing.
int Figures(int port) {
    // Two readings a second apart give the requests per second.
    const auto read = [port]() -> std::optional<LiveFigures> {
        // Each fetch waits at most ten seconds.
        const auto page = FetchLocalPage(port, MonitorPages::MetricsPath, std::chrono::seconds(10));
        if (!page || page->status != 200)
            return std::nullopt;
        return ReadLiveFigures(page->body);
    };
    const auto first = read();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto second = first ? read() : std::nullopt;
    if (!second)
        return Failed("cifras: the server on 127.0.0.1:" + std::to_string(port) +
                      " does not answer its metrics page");
    // The first reading's own request is among those the second counts.
    const long long requests = std::max(0LL, second->requests - first->requests - 1);
    // The gauges shown come from the second, later reading.
    std::cout << "xadrez-admin: cifras: players on line " << second->playersOnLine
              << ", games live " << second->gamesLive << ", requests per second " << requests
              << ", database " << second->databaseBytes << " bytes" << std::endl;
    return 0;
}

// The date uses the machine's local time, not UTC. tm_year counts from 1900 and tm_mon from 0,
// hence the corrections.
std::chrono::year_month_day Today() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {std::chrono::year(local.tm_year + 1900),
            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
            std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

} // namespace

// The argument order is fixed: --db PATH first, then the command, then its own arguments in rest.
int main(int argc, char **argv) {
    // A write past a file-size limit fails like a full disk, with a message, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() < 3 || arguments[0] != "--db")
        return UsageError("the database comes first: --db PATH");
    const std::string database = arguments[1];
    const std::string command = arguments[2];
    const std::vector<std::string> rest(arguments.begin() + 3, arguments.end());
    if (command == "backup") {
        if (rest.size() != 1)
            return UsageError("backup takes one FILE");
        return Backup(database, rest[0]);
    }
    if (command == "backup-rotate") {
        // Only two shapes are accepted: FOLDER alone, or FOLDER --date DATE with --date in second
        // place.
        if (rest.size() != 1 && !(rest.size() == 3 && rest[1] == "--date"))
            return UsageError("backup-rotate takes one FOLDER and maybe --date AAAA-MM-DD");
        // The ternary's type is an optional date, and only ParseIsoDate can leave it empty. So
        // when today is empty, rest[2] exists for the message.
        auto today = rest.size() == 3 ? ParseIsoDate(rest[2]) : Today();
        if (!today)
            return UsageError("not a date: " + rest[2]);
        return BackupRotate(database, rest[0], *today);
    }
    if (command == "cifras") {
        int port = 8080;
        // sscanf accepts "+80", " 80" and "80x". Comparing with to_string refuses those and also
        // "080", leaving only plain decimal ports from 1 to 65535.
        if (rest.size() > 1 ||
            (rest.size() == 1 && (std::sscanf(rest[0].c_str(), "%d", &port) != 1 || port < 1 ||
                                  port > 65535 || std::to_string(port) != rest[0])))
            return UsageError("cifras takes at most a PORTA, 1 to 65535");
        return Figures(port);
    }
    // The table is searched in order, and a name not in it falls through to the unknown-command
    // error.
    for (const AccountCommand &known : AccountCommands)
        if (command == known.name) {
            // For example, renomear with only a LOGIN is refused here, before any database is
            // opened.
            if (rest.size() < known.least || rest.size() > known.most)
                return UsageError(command + " takes other arguments");
            return RunAccountCommand(database, command, rest);
        }
    return UsageError("unknown command: " + command);
}
