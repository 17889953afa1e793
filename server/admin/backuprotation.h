#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The copies a daily backup keeps in its folder: one a day, named "diaria-AAAA-MM-DD.db",
/// of which the newest `daily` stay; and one a week, "semanal-AAAA-MM-DD.db", made when the
/// newest weekly copy is seven days old or more (or there is none), of which the newest
/// `weekly` stay. Files with other names are never touched.
struct BackupRotation {
    /// The name of today's daily copy.
    std::string dailyName;
    /// The name of today's weekly copy, when one is due.
    std::optional<std::string> weeklyName;
    /// The copies to remove once today's are made.
    std::vector<std::string> stale;
};

/// What today's run makes and removes, given the names of the files in the folder.
BackupRotation PlanBackupRotation(const std::vector<std::string> &files,
                                  std::chrono::year_month_day today, int daily, int weekly);

/// Reads a date written AAAA-MM-DD; nothing when the text is not a valid date.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);
