#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvalune {

class IpAddress {
public:
    /// Dotted decimal, or IPv6 without brackets. `Url` brings the other spellings of a host into these.
    static std::optional<IpAddress> parse(std::string_view text);

    /// IPv6 without brackets.
    std::string text() const;
    bool is_v6() const { return is_v6_; }
    bool is_loopback() const;

    /// Whether the first `prefix_bits` are those of `network`. An IPv4-mapped address counts as IPv4.
    bool is_within(const IpAddress& network, int prefix_bits) const;

    bool operator==(const IpAddress&) const = default;

private:
    /// IPv4 is held in its mapped form, ::ffff:a.b.c.d.
    std::array<uint8_t, 16> bytes_{};
    bool is_v6_ = false;
};

/// Whether an address is one that no URL chosen by a stranger may lead to.
bool ip_private_or_reserved(const IpAddress& address, bool allow_loopback = false);

}  // namespace korvalune
