// xadrez-admin: the host's tool for the game server's database, safe to run while the server
// serves. Each action writes one line saying what it did, or why it could not.

#include "backuprotation.h"
#include "databasebackup.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int DailyCopies = 7;
constexpr int WeeklyCopies = 4;

const char *Usage() {
    return "usage: xadrez-admin --db PATH backup FILE\n"
           "       xadrez-admin --db PATH backup-rotate FOLDER [--date AAAA-MM-DD]\n"
           "  backup         copies the live database to FILE\n"
           "  backup-rotate  today's copy in FOLDER, keeping 7 daily and 4 weekly copies\n";
}

int UsageError(const std::string &problem) {
    std::cerr << "xadrez-admin: " << problem << "\n" << Usage();
    return 2;
}

int Failed(const std::string &problem) {
    std::cerr << "xadrez-admin: " << problem << "\n";
    return 1;
}

int Backup(const std::string &database, const std::string &target) {
    const BackupOutcome outcome = BackupDatabase(database, target);
    if (!outcome.ok)
        return Failed("backup failed: " + outcome.error);
    std::cout << "xadrez-admin: backup of " << database << " written to " << target << " ("
              << outcome.bytes << " bytes)" << std::endl;
    return 0;
}

int BackupRotate(const std::string &database, const std::string &folder,
                 std::chrono::year_month_day today) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    if (error)
        return Failed("cannot read the folder " + folder + ": " + error.message());
    const BackupRotation plan = PlanBackupRotation(names, today, DailyCopies, WeeklyCopies);
    const fs::path daily = fs::path(folder) / plan.dailyName;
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
    for (const std::string &name : plan.stale) {
        fs::remove(fs::path(folder) / name, error);
        std::cout << "xadrez-admin: old copy " << name
                  << (error ? " could not be removed: " + error.message() : " removed")
                  << std::endl;
    }
    return 0;
}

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
        if (rest.size() != 1 && !(rest.size() == 3 && rest[1] == "--date"))
            return UsageError("backup-rotate takes one FOLDER and maybe --date AAAA-MM-DD");
        auto today = rest.size() == 3 ? ParseIsoDate(rest[2]) : Today();
        if (!today)
            return UsageError("not a date: " + rest[2]);
        return BackupRotate(database, rest[0], *today);
    }
    return UsageError("unknown command: " + command);
}
