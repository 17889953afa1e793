/*
 * Plans a backup folder's rotation from its file names alone. Names made of a prefix, an ISO date
 * and ".db" are read back into dates, and today's copies are added to those lists. Each kind is
 * then cut to its newest few, and the rest are returned as stale names. Nothing here touches the
 * disk.
 */
#include "backuprotation.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view DailyPrefix = "diaria-";
constexpr std::string_view WeeklyPrefix = "semanal-";
constexpr std::string_view Extension = ".db";

std::string IsoDate(std::chrono::year_month_day date) {
    // Sixteen bytes hold the ten characters of a date with a four-digit year and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string CopyName(std::string_view prefix, std::chrono::year_month_day date) {
    return std::string(prefix) + IsoDate(date) + std::string(Extension);
}

/// The date of a copy named with this prefix, or nothing for any other file.
std::optional<std::chrono::year_month_day> CopyDate(std::string_view name,
                                                    std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(Extension))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(Extension.size());
    return ParseIsoDate(name);
}

/// The copies of one kind, newest first, with the ones past `keep` marked stale.
void KeepNewest(std::vector<std::chrono::year_month_day> dates, std::string_view prefix, int keep,
                std::vector<std::string> &stale) {
    std::sort(dates.begin(), dates.end(), std::greater<>());
    // Duplicates are dropped so today's date, seeded and also found as an existing file when the
    // run repeats, is kept once and never listed as stale; a negative keep counts as zero.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < dates.size(); ++i)
        stale.push_back(CopyName(prefix, dates[i]));
}

} // namespace

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text) {
    int year = 0;
    unsigned month = 0, day = 0;
    char rest = 0;
    // With exactly ten characters the trailing %c finds nothing, so a good date converts three
    // fields; a month of 13 passes the scan but fails ok() below.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(std::string(text).c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &rest) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    return date.ok() ? std::optional(date) : std::nullopt;
}

BackupRotation PlanBackupRotation(const std::vector<std::string> &files,
                                  std::chrono::year_month_day today, int daily, int weekly) {
    using std::chrono::sys_days;
    BackupRotation plan;
    plan.dailyName = CopyName(DailyPrefix, today);
    // Today is seeded into the dailies so the copy about to be made counts toward the number kept.
    std::vector<std::chrono::year_month_day> dailies{today}, weeklies;
    for (const std::string &name : files) {
        if (const auto date = CopyDate(name, DailyPrefix))
            dailies.push_back(*date);
        else if (const auto date = CopyDate(name, WeeklyPrefix))
            weeklies.push_back(*date);
    }
    const auto newestWeekly = std::max_element(weeklies.begin(), weeklies.end());
    // With the newest weekly six days back, no weekly is due; at seven days or more, or with none
    // at all, today's weekly is planned and counted among those kept.
    if (newestWeekly == weeklies.end() ||
        sys_days(today) - sys_days(*newestWeekly) >= std::chrono::days(7)) {
        plan.weeklyName = CopyName(WeeklyPrefix, today);
        weeklies.push_back(today);
    }
    KeepNewest(dailies, DailyPrefix, daily, plan.stale);
    KeepNewest(weeklies, WeeklyPrefix, weekly, plan.stale);
    return plan;
}
