#include "platform/sdl/DesktopHost.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlInclude.h"

namespace desktop {

namespace {

// SDL_OpenURL runs xdg-open and reports success even when it is not installed.
bool hasXdgOpen() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        std::error_code error;
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "xdg-open", error))
            return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

bool isOpenableAddress(const std::string& address) {
    size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 >= address.size()) return false;
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

bool DesktopHost::openUrl(const std::string& address) {
    engine::EventLog::shared().emit("url", {{"address", address}});
    if (!isOpenableAddress(address)) {
        engine::warn("not opening an address that is not one: " + address);
        return false;
    }
    if (!hasXdgOpen()) {
        engine::warnOnce("xdg-open", "cannot open addresses: xdg-open is missing (xdg-utils)");
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::warn("cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopHost::callStatic(const std::string& method, const std::string& signature) {
    engine::EventLog::shared().emit("host", {{"call", method}, {"signature", signature}});
    std::printf("host call %s %s: nothing to do on the desktop\n", method.c_str(),
                signature.c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace desktop
