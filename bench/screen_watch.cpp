// Starts a program on an X display and watches the screen, the same way for any program:
//
//   screen_watch SECONDS -- PROGRAM ARGS...
//
// prints one line of JSON: when the screen first changed from what it showed before the start
// (a window cleared to one colour counts), when it first showed a drawn picture (more than a
// handful of colours on a grid of samples, so a cleared window does not count), when it last
// changed, when it first showed the picture it ended on, all in ms since the program was
// started; and the program's peak resident memory (VmHWM) just before it is stopped.
//
// The screen is read through shared memory where the server offers it (MIT-SHM): a read then
// costs the server a copy instead of sending 3.5 MB down the socket, so the watcher takes less
// of the server from the program it watches and sees each change sooner.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Look {
    size_t colours = 0;
    uint64_t hash = 0;
};

// Reads the root window, through shared memory when it can.
class ScreenReader {
  public:
    ScreenReader(Display* display, Window root, int width, int height)
        : display_(display), root_(root), width_(width), height_(height) {
        if (!XShmQueryExtension(display)) return;
        Visual* visual = DefaultVisual(display, DefaultScreen(display));
        int depth = DefaultDepth(display, DefaultScreen(display));
        shared_ = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment_,
                                  unsigned(width), unsigned(height));
        if (!shared_) return;
        segment_.shmid =
            shmget(IPC_PRIVATE, size_t(shared_->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
        if (segment_.shmid < 0) {
            release();
            return;
        }
        segment_.shmaddr = shared_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        shmctl(segment_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
            release();
            return;
        }
        segment_.readOnly = False;
        // A server that cannot reach the segment answers with an error, not a failed call.
        attachFailed() = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            attachFailed() = true;
            return 0;
        });
        attached_ = XShmAttach(display, &segment_) != 0;
        XSync(display, False);
        XSetErrorHandler(previous);
        if (!attached_ || attachFailed()) {
            attached_ = false;
            release();
        }
    }
    ~ScreenReader() { release(); }

    // The screen now, or null; a shared image stays ours, another is destroyed by the caller.
    XImage* read() {
        if (attached_)
            return XShmGetImage(display_, root_, shared_, 0, 0, AllPlanes) ? shared_ : nullptr;
        return XGetImage(display_, root_, 0, 0, unsigned(width_), unsigned(height_), AllPlanes,
                         ZPixmap);
    }
    void done(XImage* image) {
        if (image && image != shared_) XDestroyImage(image);
    }
    bool shared() const { return attached_; }

  private:
    static bool& attachFailed() {
        static bool failed = false;
        return failed;
    }
    void release() {
        if (attached_) XShmDetach(display_, &segment_);
        if (segment_.shmaddr && segment_.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment_.shmaddr);
        if (shared_) {
            shared_->data = nullptr;
            XDestroyImage(shared_);
        }
        shared_ = nullptr;
        segment_ = {};
        attached_ = false;
    }

    Display* display_;
    Window root_;
    int width_, height_;
    XShmSegmentInfo segment_{};
    XImage* shared_ = nullptr;
    bool attached_ = false;
};

// A 64 × 36 grid of samples of the root window.
Look look(ScreenReader& reader, int width, int height) {
    Look result;
    XImage* image = reader.read();
    if (!image) return result;
    std::set<unsigned long> colours;
    uint64_t hash = 1469598103934665603ull;
    for (int gy = 0; gy < 36; ++gy)
        for (int gx = 0; gx < 64; ++gx) {
            unsigned long pixel =
                XGetPixel(image, (gx * width) / 64 + width / 128, (gy * height) / 36 + height / 72);
            colours.insert(pixel);
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    reader.done(image);
    result.colours = colours.size();
    result.hash = hash;
    return result;
}

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[2]) != "--") {
        std::fprintf(stderr, "usage: screen_watch SECONDS -- PROGRAM ARGS...\n");
        return 2;
    }
    double seconds = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_watch: no X display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // Let go of before the display is closed.
    auto screen =
        std::make_unique<ScreenReader>(display, root, attributes.width, attributes.height);
    ScreenReader& reader = *screen;
    const Look before = look(reader, attributes.width, attributes.height);

    auto start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    double firstChange = -1, firstDrawn = -1, lastChange = -1;
    uint64_t lastHash = before.hash;
    std::vector<std::pair<double, uint64_t>> changes;
    long peak = -1;
    while (ms(Clock::now()) < seconds * 1000) {
        Look now = look(reader, attributes.width, attributes.height);
        double t = ms(Clock::now());
        if (firstDrawn < 0 && now.colours > 8) firstDrawn = t;
        if (now.hash != lastHash) {
            if (firstChange < 0) firstChange = t;
            lastChange = t;
            lastHash = now.hash;
            changes.emplace_back(t, now.hash);
        }
        if (long kb = peakResidentKb(child); kb > 0) peak = kb;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    double settled = -1;
    for (const auto& [t, hash] : changes)
        if (hash == lastHash) {
            settled = t;
            break;
        }
    if (child > 0) {
        kill(child, SIGTERM);
        for (int i = 0; i < 100 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    auto startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch());
    std::printf(
        "{\"start_ns\":%lld,\"first_change_ms\":%.1f,\"first_drawn_ms\":%.1f,"
        "\"last_change_ms\":%.1f,\"final_picture_ms\":%.1f,\"changes\":%zu,"
        "\"peak_rss_mb\":%.1f,\"exited_early\":%s,\"shared_memory\":%s}\n",
        static_cast<long long>(startNs.count()), firstChange, firstDrawn, lastChange, settled,
        changes.size(), double(peak) / 1024, child < 0 ? "true" : "false",
        reader.shared() ? "true" : "false");
    screen.reset();
    XCloseDisplay(display);
    return 0;
}
