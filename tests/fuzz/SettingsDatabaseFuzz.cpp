// The settings database as a damaged disk leaves it: a real database written by the store,
// cut short and written over here and there as the input says. Opening it must give a store
// that works (the file read, or moved aside and started anew), whatever the bytes.
//
// The input: its first byte cuts the file when it is a digit (d: to d/10 of its length), then
// records of a two-byte offset, a length byte and that many bytes to write. (Plain text makes
// good seeds.)

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

// A directory of this process's own, removed when it ends.
struct WorkDir {
    fs::path path = fs::temp_directory_path() / ("lp-settings-fuzz-" + std::to_string(::getpid()));
    ~WorkDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& workDir() {
    static const WorkDir dir;
    return dir.path;
}

// A database with keys of every type, as the game leaves it after a few launches.
const std::vector<char>& pristine() {
    static const std::vector<char> bytes = [] {
        fs::path dir = workDir() / "pristine";
        fs::remove_all(dir);
        {
            engine::Settings store(dir);
            for (int i = 0; i < 60; ++i) {
                store.setBool("flag_" + std::to_string(i), i % 2 == 0);
                store.setInt("level_card_" + std::to_string(i), i * 7);
                store.setFloat("position_" + std::to_string(i), float(i) * 1.5f);
            }
            store.flush();
        }
        std::ifstream in(dir / "settings.sqlite3", std::ios::binary);
        std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(dir);
        return file;
    }();
    return bytes;
}

// The store's warnings are expected here; they would fill the fuzzer's log.
class QuietStderr {
  public:
    QuietStderr() : saved_(::dup(2)) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }

  private:
    int saved_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> file = pristine();
    if (file.empty()) __builtin_trap();
    if (size > 0 && data[0] >= '0' && data[0] <= '9') file.resize(file.size() * (data[0] - '0') / 10);
    for (size_t at = 1; at + 3 <= size && !file.empty();) {
        size_t offset = ((size_t(data[at]) << 8) | data[at + 1]) * 4 % file.size();
        size_t length = data[at + 2];
        at += 3;
        for (size_t i = 0; i < length && at < size && offset + i < file.size(); ++i)
            file[offset + i] = char(data[at++]);
    }

    fs::path dir = workDir() / "store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.sqlite3", std::ios::binary).write(file.data(), std::streamsize(file.size()));
    bool written = false;
    {
        QuietStderr quiet;
        engine::resetWarnings();
        engine::Settings store(dir);
        // Whatever was read, the store answers and takes new values.
        (void)store.getInt("level_card_3");
        (void)store.getFloat("position_59");
        store.setInt("after", 41);
        store.commitFrame();
        store.flush();
        if (store.getInt("after") != 41) __builtin_trap();
        written = store.persistent();
    }
    if (written) {
        // And what it wrote opens again.
        QuietStderr quiet;
        engine::Settings again(dir);
        if (again.getInt("after") != 41) __builtin_trap();
    }
    fs::remove_all(dir);
    return 0;
}
