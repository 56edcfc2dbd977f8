#include "engine/host/Host.h"

#include "engine/core/Events.h"

namespace engine {

bool RecordingHost::openUrl(const std::string& address) {
    EventLog::shared().emit("url", {{"address", address}});
    return true;
}

bool RecordingHost::callStatic(const std::string& method, const std::string& signature) {
    EventLog::shared().emit("host", {{"call", method}, {"signature", signature}});
    return true;
}

}  // namespace engine
