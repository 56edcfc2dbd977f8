/*
 * Keeps typed values in a map in memory and carries changes to a SQLite database in batches.
 * Setters update the map at once and mark the key dirty; getters read the map alone. The dirty
 * keys are written by commit, which runs at the end of a frame, on flush and on destruction. A
 * corrupt file is moved aside and refilled from the map, while a failed write drops the database
 * and leaves the store working in memory.
 */
#include "engine/settings/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsDatabase.h"

namespace engine {

namespace fs = std::filesystem;
using Status = SettingsDatabase::Status;

// Each dirty key is also present in values, because keys are never erased from the map; rows
// depends on this.
struct Settings::Impl {
    SettingsDatabase::Values values;
    std::unordered_set<std::string> dirty;       // keys written since the last commit
    std::unique_ptr<SettingsDatabase> database;  // null: the store lives in memory only
    bool warnedUnwritable = false;

    void open(const fs::path& dataDir);
    void set(const std::string& key, Value value);
    void commit(bool fullSync);
    bool recoverFromCorruption(const std::string& problem);
    void dropDatabase(const std::string& problem);
    std::vector<SettingsDatabase::Row> rows(bool everything) const;
};

namespace {

EventValue eventValue(const Settings::Value& value) {
    if (auto* flag = std::get_if<bool>(&value)) return EventValue(std::in_place_type<bool>, *flag);
    // An int widens to int64_t and a float to double, both without loss.
    if (auto* whole = std::get_if<int>(&value)) return EventValue(int64_t{*whole});
    return EventValue(double{std::get<float>(value)});
}

// A value read as another type converts the way C++ converts numbers.
template <class T>
T convert(const Settings::Value& value) {
    // For example 2.9f read as int gives 2, 0.5f read as bool gives true, and true read as float
    // gives 1.
    return std::visit([](auto stored) { return static_cast<T>(stored); }, value);
}

// Types are compared first, so int 1 and float 1.0 differ and a change of type gets stored. Floats
// are compared by their bits: 0.0 and -0.0 count as different.
bool sameValue(const Settings::Value& a, const Settings::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* real = std::get_if<float>(&a)) {
        float other = std::get<float>(b);
        return std::memcmp(real, &other, sizeof other) == 0;
    }
    return a == b;
}

}  // namespace

void Settings::Impl::open(const fs::path& dataDir) {
    database = std::make_unique<SettingsDatabase>(dataDir);
    std::string problem;
    Status status = database->open(values, problem);
    // A failed recovery has already dropped the database, and status is still Corrupt, so the next
    // line does not drop it again.
    if (status == Status::Corrupt && recoverFromCorruption(problem)) return;
    if (status == Status::Unwritable) dropDatabase(problem);
}

// Returns true only when a new file is open and holds everything in memory; otherwise the database
// has been dropped.
bool Settings::Impl::recoverFromCorruption(const std::string& problem) {
    std::string movedTo = database->moveAside();
    if (movedTo.empty()) {
        dropDatabase(problem + "; it could not be moved aside");
        return false;
    }
    warn(stringf("settings database %s is unreadable (%s); moved it to %s and started anew",
                 database->file().c_str(), problem.c_str(), movedTo.c_str()));
    // Whatever is in memory now goes into the new file, so nothing set so far is lost.
    SettingsDatabase::Values fromNewFile;
    std::string again;
    Status status = database->open(fromNewFile, again);
    // The new file has none of the earlier commits, so all values are written, not just the dirty
    // ones. This write skips the full sync; commit adds one if its caller asked for it.
    if (status == Status::Ok && !values.empty()) status = database->write(rows(true), false, again);
    if (status != Status::Ok) {
        dropDatabase(again);
        return false;
    }
    dirty.clear();
    return true;
}

// Warns once per store, and may be called when the database is already gone. Without a database,
// commit returns at once and set no longer marks keys.
void Settings::Impl::dropDatabase(const std::string& problem) {
    if (!warnedUnwritable) {
        std::string dir = database ? database->file().parent_path().string() : std::string("?");
        warn(stringf("cannot write settings to %s (%s); keeping them in memory for this run",
                     dir.c_str(), problem.c_str()));
        warnedUnwritable = true;
    }
    database.reset();
    dirty.clear();
}

// The rows are built from the addresses of keys and values inside the map, so they must be used
// before the map changes.
std::vector<SettingsDatabase::Row> Settings::Impl::rows(bool everything) const {
    std::vector<SettingsDatabase::Row> out;
    if (everything) {
        out.reserve(values.size());
        for (const auto& [key, value] : values)
            out.emplace_back(&key, &value);
    } else {
        out.reserve(dirty.size());
        for (const auto& key : dirty) {
            auto found = values.find(key);
            out.emplace_back(&found->first, &found->second);
        }
    }
    return out;
}

void Settings::Impl::set(const std::string& key, Value value) {
    // Emitted before the comparison below, so setting an unchanged value is still logged although
    // it causes no write.
    EventLog::shared().emit(
        "setting", {{"key", key}, {"type", settingTypeName(value)}, {"value", eventValue(value)}});
    // When the key exists, try_emplace leaves the old value in place, which allows the comparison
    // with the new one.
    auto [it, inserted] = values.try_emplace(key, value);
    if (!inserted) {
        if (sameValue(it->second, value)) return;  // already stored or already pending
        it->second = value;
    }
    if (database) dirty.insert(key);
}

void Settings::Impl::commit(bool fullSync) {
    if (!database) return;
    std::string problem;
    Status status = Status::Ok;
    if (!dirty.empty()) {
        status = database->write(rows(false), fullSync, problem);
        if (status == Status::Ok) dirty.clear();
    } else if (fullSync) {
        status = database->sync(problem);
    }
    // Recovery has rewritten all values, so only a requested full sync remains. If recovery fails,
    // the drop at the end finds no database and gives no second warning.
    if (status == Status::Corrupt && recoverFromCorruption(problem)) {
        if (!fullSync) return;
        status = database->sync(problem);
    }
    if (status != Status::Ok) dropDatabase(problem);
}

Settings::Settings(const fs::path& dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->open(dataDir);
}

Settings::Settings() : impl_(std::make_unique<Impl>()) {}

Settings::~Settings() {
    // Saves what was set since the last frame's commit, without a full sync.
    impl_->commit(false);
}

bool Settings::getBool(const std::string& key) const {
    auto value = get(key);
    return value ? convert<bool>(*value) : false;
}

int Settings::getInt(const std::string& key) const {
    auto value = get(key);
    if (!value) return 0;
    if (auto* real = std::get_if<float>(&*value)) {
        // Out-of-range floats would be undefined as int; clamp them.
        if (std::isnan(*real)) return 0;
        // As a float, 2147483647 rounds up to 2147483648, the first value too large for int. The
        // next lower float, 2147483520, still fits and is converted normally.
        if (*real >= 2147483647.0f) return 2147483647;
        if (*real <= -2147483648.0f) return -2147483647 - 1;
    }
    return convert<int>(*value);
}

float Settings::getFloat(const std::string& key) const {
    auto value = get(key);
    return value ? convert<float>(*value) : 0.0f;
}

std::optional<Settings::Value> Settings::get(const std::string& key) const {
    auto found = impl_->values.find(key);
    if (found == impl_->values.end()) return std::nullopt;
    return found->second;
}

void Settings::setBool(const std::string& key, bool value) {
    impl_->set(key, value);
}

void Settings::setInt(const std::string& key, int value) {
    impl_->set(key, value);
}

void Settings::setFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL; a NaN setting is a fault of the caller, kept as 0.
    if (std::isnan(value)) {
        warnOnce("settings-nan:" + key, stringf("setting %s set to NaN; stored as 0", key.c_str()));
        value = 0.0f;
    }
    impl_->set(key, value);
}

void Settings::set(const std::string& key, const Value& value) {
    // Going through the typed setters gives a float the same NaN check as a direct setFloat call.
    if (auto* flag = std::get_if<bool>(&value))
        setBool(key, *flag);
    else if (auto* whole = std::get_if<int>(&value))
        setInt(key, *whole);
    else
        setFloat(key, std::get<float>(value));
}

void Settings::commitFrame() {
    impl_->commit(false);
}

void Settings::flush() {
    impl_->commit(true);
    // Emitted for a store in memory too, where commit does nothing.
    EventLog::shared().emit("flush", {});
}

bool Settings::persistent() const {
    return impl_->database != nullptr;
}

fs::path Settings::defaultDataDir() {
    // XDG asks that relative paths in its variables be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A value such as "data" is relative and skipped; "/data" gives /data/letterpaws.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "letterpaws";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    // Without a usable HOME, the user's entry in the password database supplies the directory;
    // failing that, the current directory is used.
    if (homeDir.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            homeDir = user->pw_dir;
    }
    if (homeDir.empty()) return fs::current_path() / "letterpaws";
    return fs::path(homeDir) / ".local" / "share" / "letterpaws";
}

}  // namespace engine
