/*
 * Reads the game's settings database directly and turns logged setting events into the same kind
 * of typed values, so that the two can be compared. Values are held as a type name and a double,
 * and equality depends on the type. The comparison helper reports one differing key, or an empty
 * string when the contents agree.
 */
#include "StoreFile.h"

#include <sqlite3.h>

#include <stdexcept>

namespace e2e {

bool StoredValue::operator==(const StoredValue& other) const {
    // Floats travel as doubles; what must agree is the float the game holds.
    if (type == "float" && other.type == "float")
        return static_cast<float>(number) == static_cast<float>(other.number);
    return type == other.type && number == other.number;
}

StoreContents readStoreFile(const std::filesystem::path& dataDir) {
    StoreContents contents;
    auto file = dataDir / "settings.sqlite3";
    // A missing file counts as an empty store, not as an error.
    if (!std::filesystem::exists(file)) return contents;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The handle may be null if SQLite ran out of memory. The message is copied because it
        // belongs to the connection closed next.
        std::string problem = db ? sqlite3_errmsg(db) : "no memory";
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + file.string() + ": " + problem);
    }
    sqlite3_stmt* select = nullptr;
    int code =
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
    while (code == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        auto type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        contents[key ? key : ""] = {type ? type : "", sqlite3_column_double(select, 2)};
    }
    // Copied before finalize and close, and thrown only after both, so a failed prepare leaks
    // nothing.
    std::string problem = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    if (code != SQLITE_OK)
        throw std::runtime_error("cannot read " + file.string() + ": " + problem);
    return contents;
}

std::vector<SettingWrite> settingWrites(const std::vector<nlohmann::json>& events) {
    std::vector<SettingWrite> writes;
    for (const auto& event : events) {
        if (event.value("event", "") != "setting") continue;
        const auto& value = event.at("value");
        // Booleans become 1 or 0 to fit the numeric field. Repeated writes of a key all stay, in
        // event order.
        double number = value.is_boolean() ? (value.get<bool>() ? 1 : 0) : value.get<double>();
        writes.push_back(
            {event.value("t", 0.0), event.value("key", ""), {event.value("type", ""), number}});
    }
    return writes;
}

std::string firstDifference(const StoreContents& a, const StoreContents& b) {
    for (const auto& [key, value] : a) {
        auto found = b.find(key);
        if (found == b.end() || !(found->second == value)) return key;
    }
    // The first loop has covered shared keys, so only keys missing from a remain: {x:1} against
    // {x:1, y:2} gives y.
    for (const auto& [key, value] : b)
        if (!a.count(key)) return key;
    return "";
}

}  // namespace e2e
