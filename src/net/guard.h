#pragma once

#include <variant>
#include <vector>

#include "base/deadline.h"
#include "net/url.h"

/// The private-address guard: a URL that a stranger chose must not lead into the user's machine or network.
/// Check every hop, and give the addresses that were checked to `HttpRequest::pinned_addresses`, so that a
/// second look-up cannot answer differently.
namespace korvalune {

struct CheckedTarget {
    Url url;
    std::vector<IpAddress> addresses;  ///< At least one, and all public.
};

struct TargetError {
    /// Blocked is for a private, local or reserved host; a URL with user information is InvalidInput.
    enum class Kind { InvalidInput, Blocked, LookupFailed, LookupTimedOut };

    Kind kind;
    std::string message;
};

/// Admits an http or https URL without userinfo whose host is not local and has only public addresses, none
/// of them an address of this machine's own interfaces. Each address is judged by its canonical form
/// (`IpAddress::canonical`), so an IPv4 address spelt as IPv6 is no way past. A deadline that has passed
/// before the look-up is LookupFailed, "fetch budget exhausted". No message shows a password.
Result<CheckedTarget, TargetError> check_target(std::string_view url, Deadline deadline,
                                                const std::stop_token& stop = {});

namespace host_verdict {
struct Refused {};
struct PublicIp {
    IpAddress address;
};
struct NeedsLookup {
    std::string host;
    uint16_t port;
};
}  // namespace host_verdict

using HostVerdict = std::variant<host_verdict::Refused, host_verdict::PublicIp, host_verdict::NeedsLookup>;

/// What can be said of a URL's host without the network. Also refuses ".internal" names.
HostVerdict final_url_host_verdict(std::string_view url);

/// The verdict, and the look-up that it asks for: the host's addresses, or none unless all are public.
std::optional<std::vector<IpAddress>> public_addresses_of(std::string_view url, Deadline deadline,
                                                          const std::stop_token& stop = {});

/// True means: do not use this URL.
bool final_url_host_is_private_or_local_resolved(std::string_view url, const std::stop_token& stop = {});

}  // namespace korvalune
