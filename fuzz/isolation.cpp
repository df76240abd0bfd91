#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netdb.h>
#include <sys/socket.h>

#include "base/file_descriptor.h"
#include "base/files.h"
#include "base/text.h"
#include "fuzzed_app.h"
#include "net/url.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::Each;
using testing::ElementsAre;

enum class Column { First, Last };

/// The devices named in a table of /proc/net, in its first or its last column, after its header.
std::vector<std::string> devices_in(const char* table, size_t header_lines, Column column) {
    const std::string text = must(read_file(table));
    const std::vector<std::string_view> lines = split(text, "\n");
    std::vector<std::string> devices;
    for (size_t index = header_lines; index < lines.size(); ++index) {
        const std::vector<std::string_view> columns = split_words(lines[index]);
        if (columns.empty()) continue;
        const std::string_view device = column == Column::First ? columns.front() : columns.back();
        devices.emplace_back(device.substr(0, device.find(':')));
    }
    return devices;
}

/// The error of a connection's first step, or 0 where it was made.
int connect_error(int family, const std::string& address, uint16_t port) {
    const FileDescriptor socket{::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto& ipv4 = reinterpret_cast<sockaddr_in&>(storage);
        ipv4 = {.sin_family = AF_INET, .sin_port = htons(port)};
        ::inet_pton(AF_INET, address.c_str(), &ipv4.sin_addr);
        length = sizeof ipv4;
    } else {
        auto& ipv6 = reinterpret_cast<sockaddr_in6&>(storage);
        ipv6 = {.sin6_family = AF_INET6, .sin6_port = htons(port)};
        ::inet_pton(AF_INET6, address.c_str(), &ipv6.sin6_addr);
        length = sizeof ipv6;
    }
    return ::connect(socket.get(), reinterpret_cast<sockaddr*>(&storage), length) == 0 ? 0 : errno;
}

/// The fuzz targets run in this process's network namespace, as the core's tests do: only loopback is there,
/// no route leads out, and so every connection to the outside fails before a packet is sent. The routes are
/// read first, so that where they are wrong nothing is tried.
TEST(Isolation, NoConnectionOfAFuzzTargetLeavesItsNamespace) {
    ASSERT_THAT(devices_in("/proc/net/dev", 2, Column::First), ElementsAre("lo"));
    ASSERT_THAT(devices_in("/proc/net/route", 1, Column::First), Each("lo"));
    ASSERT_THAT(devices_in("/proc/net/ipv6_route", 0, Column::Last), Each("lo"));

    EXPECT_EQ(connect_error(AF_INET, "192.0.2.1", 443), ENETUNREACH);
    EXPECT_EQ(connect_error(AF_INET6, "2001:db8::1", 443), ENETUNREACH);
    // Nor can the name of a real service be looked up, the system's resolver being outside.
    const ServiceUrls real;
    for (const std::string& address : {real.maps, real.dataforseo, real.geocoder, real.tiles}) {
        addrinfo* answers = nullptr;
        const int code = ::getaddrinfo(must(Url::parse(address)).host().c_str(), "443", nullptr, &answers);
        if (code == 0) ::freeaddrinfo(answers);
        EXPECT_NE(code, 0) << address;
    }
    // And what a target's core is given in their place refuses at once.
    const ServiceUrls given = refusing_services();
    for (const std::string& address : {given.maps, given.dataforseo, given.geocoder, given.tiles}) {
        const Url url = must(Url::parse(address));
        EXPECT_EQ(connect_error(AF_INET, url.host(), url.port_or_default()), ECONNREFUSED) << address;
    }
}

}  // namespace
}  // namespace korvalune::test
