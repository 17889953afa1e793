#pragma once

#include <string>

/// How a backup went.
struct BackupOutcome {
    bool ok = false;
    /// Why it failed, in words for the host.
    std::string error;
    /// The size of the finished copy in bytes.
    long long bytes = 0;
};

/// Copies the live database at `livePath` to `targetPath` while the server goes on writing
/// it. SQLite's backup interface reads one consistent state of the file (in WAL mode the
/// reader and the server's writes do not wait for each other), so the copy holds every
/// change committed before the copy began and none half made. The copy is written beside
/// the target, checked, made one self-contained file, flushed to the disk and only then
/// renamed to the target: a failure leaves no half file under the target's name and never
/// touches the live database.
BackupOutcome BackupDatabase(const std::string &livePath, const std::string &targetPath);
