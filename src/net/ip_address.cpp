/*
 * Parses, prints and compares IP addresses, and judges which are private or reserved. Both
 * families share one 16-byte form, so a single bitwise comparison serves all ranges. `is_within`
 * and equality first pass the address through `canonical`, which turns an IPv6 address that
 * carries an IPv4 one into that IPv4 address; the range tables are checked on top of that.
 */
#include "net/ip_address.h"

#include <algorithm>
#include <span>

#include <arpa/inet.h>

namespace korvalune {
namespace {

// An IPv4 address fills the last 4 of the 16 bytes, so 12 come before it.
constexpr size_t mapped_prefix_bytes = 12;

using Prefix = std::array<uint8_t, mapped_prefix_bytes>;

/// The IPv6 prefixes whose last 32 bits are an IPv4 address: mapped, compatible, and the NAT64 prefix.
constexpr Prefix ipv4_carriers[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct Range {
    std::string_view network;
    int prefix_bits;
};

// Kept apart from the reserved ranges so that `ip_private_or_reserved` can allow loopback alone.
constexpr Range loopback_ranges[] = {{"127.0.0.0", 8}, {"::1", 128}};

constexpr Range reserved_ranges[] = {
    {"0.0.0.0", 8},    {"10.0.0.0", 8},     {"100.64.0.0", 10}, {"169.254.0.0", 16}, {"172.16.0.0", 12},
    {"192.0.0.0", 24}, {"192.168.0.0", 16}, {"198.18.0.0", 15}, {"224.0.0.0", 3},    {"::", 128},
    {"ff00::", 8},     {"fe80::", 10},      {"fc00::", 7},      {"64:ff9b::", 32},
};

bool is_in_any(const IpAddress& address, std::span<const Range> ranges) {
    return std::ranges::any_of(ranges, [&](const Range& range) {
        // `value` throws for text that does not parse, so every table entry must be a valid
        // address.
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

IpAddress IpAddress::canonical() const {
    const auto carries_ipv4 = [&](const Prefix& prefix) {
        return std::equal(prefix.begin(), prefix.end(), bytes_.begin());
    };
    const auto* const carrier = std::ranges::find_if(ipv4_carriers, carries_ipv4);
    if (!is_v6_ || carrier == std::end(ipv4_carriers)) return *this;
    // The unspecified address and loopback are IPv6's own, not IPv4-compatible.
    const auto carried = std::span(bytes_).subspan(mapped_prefix_bytes);
    const bool is_ipv6_own =
        std::all_of(carried.begin(), carried.end() - 1, [](uint8_t byte) { return byte == 0; }) &&
        carried.back() <= 1;
    if (carrier == &ipv4_carriers[1] && is_ipv6_own) return *this;
    IpAddress ipv4;
    std::ranges::copy(ipv4_carriers[0], ipv4.bytes_.begin());
    std::ranges::copy(carried, ipv4.bytes_.begin() + mapped_prefix_bytes);
    return ipv4;
}

bool IpAddress::operator==(const IpAddress& other) const {
    const IpAddress ours = canonical();
    const IpAddress theirs = other.canonical();
    return ours.bytes_ == theirs.bytes_ && ours.is_v6_ == theirs.is_v6_;
}

bool IpAddress::is_loopback() const {
    return is_in_any(*this, loopback_ranges);
}

bool IpAddress::is_within(const IpAddress& network, int prefix_bits) const {
    const IpAddress address = canonical();
    const size_t bits = std::clamp<size_t>(prefix_bits + (network.is_v6_ ? 0 : mapped_prefix_bytes * 8), 0,
                                           address.bytes_.size() * 8);
    for (size_t bit = 0; bit < bits; ++bit) {
        if ((address.bytes_[bit / 8] ^ network.bytes_[bit / 8]) & (0x80 >> bit % 8)) return false;
    }
    return true;
}

bool ip_private_or_reserved(const IpAddress& address, bool allow_loopback) {
    // Loopback is decided first and alone; the reserved table is not consulted for it.
    return address.is_loopback() ? !allow_loopback : is_in_any(address, reserved_ranges);
}

}  // namespace korvalune
