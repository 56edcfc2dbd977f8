#pragma once
// The settings database as a killed game left it, read with SQLite itself (which replays its
// log as the next launch would), and the store that a run's event log says was written.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

// A stored value as the protocol and the event log report it: bool, int or float (a double
// that holds a float).
struct StoredValue {
    std::string type;
    double number = 0;
    bool operator==(const StoredValue& other) const;
};
using StoreContents = std::map<std::string, StoredValue>;

// Every key of <dataDir>/settings.sqlite3; empty when there is no file. Throws when the file
// cannot be read as a database.
StoreContents readStoreFile(const std::filesystem::path& dataDir);

// The "setting" events of a run, in order.
struct SettingWrite {
    double t;
    std::string key;
    StoredValue value;
};
std::vector<SettingWrite> settingWrites(const std::vector<nlohmann::json>& events);

// A key whose value differs between the two, or "" when they hold the same.
std::string firstDifference(const StoreContents& a, const StoreContents& b);

}  // namespace e2e
