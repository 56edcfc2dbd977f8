// Writes numbered frames into a settings store until it is killed; the crash-safety test in
// tests/engine/services starts it and kills it with SIGKILL.
//   settings_crash_child DATA_DIR SLOTS
// Frame n sets "frame" = n, "slot_<n % SLOTS>" = n, "half" = n / 2 and "even" = (n is even),
// commits the frame, then prints n on its own line. Every 64th frame is also flushed.

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/settings/Settings.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int slots = std::atoi(argv[2]);
    if (slots <= 0) return 2;
    engine::Settings store(argv[1]);
    if (!store.persistent()) return 3;
    for (int frame = store.getInt("frame") + 1; frame < INT_MAX; ++frame) {
        store.setInt("frame", frame);
        store.setInt("slot_" + std::to_string(frame % slots), frame);
        store.setFloat("half", float(frame) * 0.5f);
        store.setBool("even", frame % 2 == 0);
        store.commitFrame();
        if (frame % 64 == 0) store.flush();
        std::string line = std::to_string(frame) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size())) return 4;
    }
    return 0;
}
