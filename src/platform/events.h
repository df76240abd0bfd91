#pragma once

#include <string>
#include <string_view>

#include "base/record.h"

namespace korvalune {

/// Named events to the page. Any thread may emit, and is never held up; one thread's events keep their order.
class Events {
public:
    virtual ~Events() = default;

    template <class Payload>
    void emit_event(std::string_view name, const Payload& payload) {
        deliver(name, to_json_text(payload));
    }

private:
    virtual void deliver(std::string_view name, std::string payload_json) = 0;
};

}  // namespace korvalune
