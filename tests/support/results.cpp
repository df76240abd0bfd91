/*
 * Polls conditions for tests, and holds the two JSON readers against each other in value, source
 * offsets and error text.
 */
#include "support/results.h"

#include <thread>

#include "base/deadline.h"
#include "base/json_sink.h"

namespace korvalune::test {
namespace {

/// The value, and where each of its parts ended in its text.
std::string with_offsets(const Json& value) {
    // Each nested value is written with its own offset, so an array of two numbers takes the form
    // [1@a,2@b,]@c and a difference at any depth shows in the string.
    std::string described;
    if (value.is_array()) {
        for (const Json& item : value.items()) {
            described += with_offsets(item) + ",";
        }
        described = "[" + described + "]";
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.members()) {
            described += key + ":" + with_offsets(member) + ",";
        }
        described = "{" + described + "}";
    } else {
        described = value.dump();
    }
    return fmt::format("{}@{}", described, value.source_offset());
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    // The condition is tried before the deadline is looked at, so one that already holds returns
    // at once, and one that comes true during the last pause still counts.
    for (const Deadline deadline = deadline_in(60s); !condition(); std::this_thread::sleep_for(5ms)) {
        if (has_passed(deadline)) return false;
    }
    return true;
}

void expect_read_as_by_nlohmann(const std::string& text) {
    // A text such as {"a":1,"a":2} can read differently under each rule.
    for (const RepeatedKeys repeated : {RepeatedKeys::LastWins, RepeatedKeys::Keep}) {
        const Result<Json> quick = Json::parse(text, repeated);
        const Result<Json> thorough = parse_json_thoroughly(text, repeated);
        // Leaves the function on a mismatch, because the lines below take a value from both
        // results or an error from both.
        ASSERT_EQ(quick.has_value(), thorough.has_value()) << text;
        if (quick) {
            EXPECT_EQ(*quick, *thorough) << text;
            EXPECT_EQ(with_offsets(*quick), with_offsets(*thorough)) << text;
        } else {
            EXPECT_EQ(quick.error(), thorough.error()) << text;
        }
    }
}

}  // namespace korvalune::test
