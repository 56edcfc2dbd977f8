#pragma once
// The SQLite file behind Settings: one table of typed values, WAL mode. Only Settings uses it.
// Every failure is classified as corruption (the file is moved aside and replaced) or as a
// store that cannot be written (Settings goes on in memory).

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/settings/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// "bool", "int" or "float": the name stored with a value and reported in events.
const char* settingTypeName(const Settings::Value& value);

class SettingsDatabase {
  public:
    enum class Status { Ok, Corrupt, Unwritable };
    using Values = std::unordered_map<std::string, Settings::Value>;
    using Row = std::pair<const std::string*, const Settings::Value*>;

    static constexpr const char* kFileName = "settings.sqlite3";
    // How long a commit waits for another process's write lock before giving up.
    static constexpr int kBusyTimeoutMs = 500;

    explicit SettingsDatabase(std::filesystem::path dataDir);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Opens or creates the file and loads its values. On Unwritable, `values` holds what could
    // still be read. `problem` says what went wrong, for the warning.
    Status open(Values& values, std::string& problem);
    // Writes the rows in one transaction; fullSync makes the commit durable on disk.
    Status write(const std::vector<Row>& rows, bool fullSync, std::string& problem);
    // Makes every earlier commit durable (they were made without a sync).
    Status sync(std::string& problem);
    void close();

    // Closes the file and renames it (with its -wal and -shm) to
    // "settings.sqlite3.corrupt-<unix time>"; returns the new name, empty when it failed.
    std::string moveAside();

    std::filesystem::path file() const { return dataDir_ / kFileName; }

  private:
    Status classify(int code, std::string& problem, const char* what) const;
    Status exec(const char* sql, std::string& problem);
    Status checkHeader(std::string& problem) const;
    Status openConnection(std::string& problem);
    Status readValues(sqlite3* db, Values& values, std::string& problem) const;
    void loadReadOnly(Values& values);
    void syncDirectory();

    std::filesystem::path dataDir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool unsyncedCommits_ = false;
    bool directorySynced_ = false;
};

}  // namespace engine
