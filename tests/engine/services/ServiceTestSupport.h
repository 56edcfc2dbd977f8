#pragma once
// Fixtures shared by the engine service tests: temporary directories, captured events, and
// small files (PNG, MP3 frames) built byte by byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Log.h"

namespace services_test {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "letterpaws-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Every event emitted while it lives; also forgets earlier once-only warnings.
class EventCapture {
  public:
    EventCapture() {
        engine::resetWarnings();
        sink_ = engine::EventLog::shared().addSink(
            [this](const engine::Event& event) { events.push_back(event); });
    }
    ~EventCapture() { engine::EventLog::shared().removeSink(sink_); }
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    std::vector<engine::Event> ofType(const std::string& type) const {
        std::vector<engine::Event> out;
        for (const auto& event : events)
            if (event.type == type) out.push_back(event);
        return out;
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& event : ofType("warning"))
            out.push_back(text(event, "text"));
        return out;
    }
    static std::string text(const engine::Event& event, const std::string& key) {
        const auto* value = event.find(key);
        return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                    : std::string("<none>");
    }
    void clear() { events.clear(); }

    std::vector<engine::Event> events;

  private:
    int sink_ = 0;
};

inline void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeFile(const fs::path& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// An RGBA8 PNG (straight alpha), compressed with stored deflate blocks.
std::vector<uint8_t> makePng(int width, int height, const std::vector<uint8_t>& rgba);

// One MPEG audio Layer III frame: a header and silence. version 3 = MPEG 1, 2 = MPEG 2,
// 0 = MPEG 2.5; the indices are those of the header fields; `length` is the frame's size
// without padding, as the standard's tables give it.
std::vector<uint8_t> mp3Frame(int version, int bitrateIndex, int rateIndex, size_t length,
                              bool padding = false, bool mono = false);

}  // namespace services_test
