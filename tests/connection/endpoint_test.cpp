/*
 * Checks how the port is read from an environment variable, with 1423 as the fallback.
 */
#include "connection/endpoint.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace korvalune::test {
namespace {

TEST(ConfiguredPort, AnythingButASixteenBitNumberGivesTheDefault) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"1500", 1500}, {"+1500", 1500}, {"65535", 65535}, {"65536", 1423}, {"-1", 1423},
        {"+", 1423},    {" 1500", 1423}, {"15x", 1423},    {"", 1423},
    };
    for (const auto& [value, port] : cases) {
        // The last argument makes setenv replace the value left by the previous case.
        setenv("KORVALUNE_MCP_PORT", value, 1);
        EXPECT_EQ(configured_port(), port) << value;
    }
}

}  // namespace
}  // namespace korvalune::test
