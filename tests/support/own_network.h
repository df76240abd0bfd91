#pragma once

#include <string>
#include <vector>

namespace korvalune::test {

/// This machine's address on the network that `add_own_network` lays, neither loopback nor reserved: only
/// the guard's rule on the machine's own addresses keeps a stranger's URL from it.
inline constexpr const char* own_network_address = "198.51.100.7";

/// Gives this machine a network beside loopback, a pair of virtual Ethernet ends that are up, with
/// `own_network_address` on one of them. For the rest of the test's process, whose network is its own. A
/// Chrome that is running meanwhile may cut short what it loads as the network changes: lay it before Chrome
/// starts.
void add_own_network();

/// A URL's host in each spelling of `own_network_address` that the guard must see through: dotted, mapped,
/// mapped in hexadecimal, IPv4-compatible, in the NAT64 prefix, and last a name whose only record is an AAAA
/// record of the mapped form, which `own_address_name_record` gives to `DnsServer`.
extern const std::vector<std::string> own_address_hosts;
extern const std::string own_address_name_record;

}  // namespace korvalune::test
