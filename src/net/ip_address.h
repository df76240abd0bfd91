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

    /// IPv6 without brackets, as it was spelt: the address to connect to.
    std::string text() const;
    bool is_v6() const { return is_v6_; }

    /// The address by which this one is judged: an IPv4-mapped (::ffff:a.b.c.d) or IPv4-compatible
    /// (::a.b.c.d, but :: and ::1) address is its IPv4 address, and one in the NAT64 prefix 64:ff9b::/96 is
    /// judged by the IPv4 address that it carries. Any other address is itself. Every comparison below is
    /// of this form, so that no spelling of an address escapes a list that names another.
    IpAddress canonical() const;

    bool is_loopback() const;
    /// Whether the first `prefix_bits` of the canonical form are those of `network`, taken as it is spelt:
    /// a network is a range of bits, and 64:ff9b::/32 holds more than the addresses that carry IPv4.
    bool is_within(const IpAddress& network, int prefix_bits) const;
    /// Whether the canonical forms are the same.
    bool operator==(const IpAddress& other) const;

private:
    /// IPv4 is held in its mapped form, ::ffff:a.b.c.d.
    std::array<uint8_t, 16> bytes_{};
    bool is_v6_ = false;
};

/// Whether an address is one that no URL chosen by a stranger may lead to, judged by its canonical form.
bool ip_private_or_reserved(const IpAddress& address, bool allow_loopback = false);

}  // namespace korvalune
