#include "engine/core/Events.h"

#include <algorithm>

namespace engine {

const EventValue* Event::find(const std::string& key) const {
    for (const auto& field : fields)
        if (field.key == key) return &field.value;
    return nullptr;
}

EventLog& EventLog::shared() {
    static EventLog log;
    return log;
}

int EventLog::addSink(Sink sink) {
    int id = nextId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void EventLog::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void EventLog::emit(std::string type, std::initializer_list<EventField> fields) {
    if (sinks_.empty()) return;
    Event event{std::move(type), std::vector<EventField>(fields)};
    // A sink may remove itself; iterate over a copy of the list.
    auto sinks = sinks_;
    for (const auto& [id, sink] : sinks) sink(event);
}

}  // namespace engine
