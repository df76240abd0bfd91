#include "net/ip_address.h"

#include <algorithm>
#include <span>

#include <arpa/inet.h>

namespace korvalune {
namespace {

constexpr size_t mapped_prefix_bytes = 12;

struct Range {
    std::string_view network;
    int prefix_bits;
};

constexpr Range loopback_ranges[] = {{"127.0.0.0", 8}, {"::1", 128}};

constexpr Range reserved_ranges[] = {
    {"0.0.0.0", 8},    {"10.0.0.0", 8},     {"100.64.0.0", 10}, {"169.254.0.0", 16}, {"172.16.0.0", 12},
    {"192.0.0.0", 24}, {"192.168.0.0", 16}, {"198.18.0.0", 15}, {"224.0.0.0", 3},    {"::", 128},
    {"ff00::", 8},     {"fe80::", 10},      {"fc00::", 7},      {"64:ff9b::", 32},
};

bool is_in_any(const IpAddress& address, std::span<const Range> ranges) {
    return std::ranges::any_of(ranges, [&](const Range& range) {
        return address.is_within(IpAddress::parse(range.network).value(), range.prefix_bits);
    });
}

}  // namespace

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    if (text.find('\0') != text.npos) return std::nullopt;
    const std::string terminated(text);
    IpAddress address;
    if (::inet_pton(AF_INET6, terminated.c_str(), address.bytes_.data()) == 1) {
        address.is_v6_ = true;
        return address;
    }
    if (::inet_pton(AF_INET, terminated.c_str(), &address.bytes_[mapped_prefix_bytes]) != 1)
        return std::nullopt;
    address.bytes_[mapped_prefix_bytes - 2] = address.bytes_[mapped_prefix_bytes - 1] = 0xff;
    return address;
}

std::string IpAddress::text() const {
    char buffer[INET6_ADDRSTRLEN];
    return ::inet_ntop(is_v6_ ? AF_INET6 : AF_INET, &bytes_[is_v6_ ? 0 : mapped_prefix_bytes], buffer,
                       sizeof buffer);
}

bool IpAddress::is_loopback() const {
    return is_in_any(*this, loopback_ranges);
}

bool IpAddress::is_within(const IpAddress& network, int prefix_bits) const {
    const size_t bits = prefix_bits + (network.is_v6_ ? 0 : mapped_prefix_bytes * 8);
    for (size_t bit = 0; bit < bits; ++bit) {
        if ((bytes_[bit / 8] ^ network.bytes_[bit / 8]) & (0x80 >> bit % 8)) return false;
    }
    return true;
}

bool ip_private_or_reserved(const IpAddress& address, bool allow_loopback) {
    return address.is_loopback() ? !allow_loopback : is_in_any(address, reserved_ranges);
}

}  // namespace korvalune
