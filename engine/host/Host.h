#pragma once
// What the game asks of the platform around it: opening an address in the browser or store,
// and static calls into the host application (the rating prompt "showReview" with "()V").

#include <string>

namespace engine {

class Host {
public:
    virtual ~Host() = default;
    // Opens a web or store address with the system's handler; false when it cannot.
    virtual bool openUrl(const std::string& address) = 0;
    // Calls a static method of the host application; false when there is no such method.
    virtual bool callStatic(const std::string& method, const std::string& signature) = 0;
};

// Records every call as an event ("url", "host") and succeeds; used headless and in tests.
class RecordingHost : public Host {
public:
    bool openUrl(const std::string& address) override;
    bool callStatic(const std::string& method, const std::string& signature) override;
};

}  // namespace engine
