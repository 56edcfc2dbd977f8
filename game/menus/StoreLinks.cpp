#include "game/menus/StoreLinks.h"

#include <cctype>
#include <sstream>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace {

constexpr std::string_view kSchemes[] = {"https://", "http://", "market://", "itms-apps://"};

StoreLinks& current() {
    static StoreLinks links;
    return links;
}

std::string trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// The entry a key names, or null; `mayBeEmpty` tells whether "" switches the entry off.
std::string* entryFor(StoreLinks& links, const std::string& key, bool& mayBeEmpty) {
    mayBeEmpty = false;
    if (key == "store_page") return &links.storePage;
    if (key == "promoted_title") {
        mayBeEmpty = true;
        return &links.promotedTitle;
    }
    for (int tile = 0; tile < StoreLinks::kMoreGamesTiles; ++tile)
        if (key == "more_games_" + std::to_string(tile + 1)) return &links.moreGames[size_t(tile)];
    return nullptr;
}

}  // namespace

bool StoreLinks::isOpenableAddress(const std::string& address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    for (std::string_view scheme : kSchemes)
        if (address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0)
            return true;
    return false;
}

StoreLinks StoreLinks::parse(const std::string& text, const std::string& fileName) {
    StoreLinks links;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string content = trimmed(line.substr(0, line.find('#')));
        if (content.empty()) continue;
        std::string where = fileName + ":" + std::to_string(number) + ": ";
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            engine::warn(where + "expected key = address, line ignored");
            continue;
        }
        std::string key = trimmed(std::string_view(content).substr(0, equals));
        std::string address = trimmed(std::string_view(content).substr(equals + 1));
        bool mayBeEmpty = false;
        std::string* entry = entryFor(links, key, mayBeEmpty);
        if (!entry) {
            engine::warn(where + "unknown key \"" + key + "\", line ignored");
        } else if (address.empty() ? mayBeEmpty : isOpenableAddress(address)) {
            *entry = address;
        } else {
            engine::warn(where + "\"" + address + "\" is not an http(s) or store address, " + key +
                         " keeps " + *entry);
        }
    }
    return links;
}

void StoreLinks::load() {
    engine::Resources& resources = engine::Resources::shared();
    StoreLinks links;
    if (resources.find(kFileName)) {
        auto bytes = resources.read(kFileName);
        if (bytes) links = parse(std::string(bytes->begin(), bytes->end()), kFileName);
    }
    setShared(links);
}

const StoreLinks& StoreLinks::shared() {
    return current();
}

void StoreLinks::setShared(const StoreLinks& links) {
    current() = links;
}

void StoreLinks::open(const std::string& address) {
    if (address.empty()) return;
    if (!engine::Director::instance().host().openUrl(address))
        engine::warn("could not open " + address);
}
