#pragma once
// What the engine reports to whoever listens (the automation driver's event log, tests):
// sounds, music, settings writes, flushes, game log lines, URLs, host calls, warnings.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string>;

struct EventField {
    std::string key;
    EventValue value;
    EventField(std::string k, EventValue v) : key(std::move(k)), value(std::move(v)) {}
    EventField(std::string k, int v) : key(std::move(k)), value(int64_t{v}) {}
    EventField(std::string k, float v) : key(std::move(k)), value(double{v}) {}
    EventField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
};

struct Event {
    std::string type;
    std::vector<EventField> fields;
    const EventValue* find(const std::string& key) const;
};

class EventLog {
public:
    using Sink = std::function<void(const Event&)>;
    static EventLog& shared();

    int addSink(Sink sink);
    void removeSink(int id);
    bool hasSinks() const { return !sinks_.empty(); }
    void emit(std::string type, std::initializer_list<EventField> fields);

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
};

}  // namespace engine
