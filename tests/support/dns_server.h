#pragma once

#include "base/child_process.h"
#include "support/mounted_file.h"

namespace korvalune::test {

/// A real dnsmasq as the system's name server. Under ".test", a name that it was not given does not exist;
/// a question about any other name is refused.
class DnsServer {
public:
    /// Lines of dnsmasq's configuration, such as "host-record=shop.test,203.0.113.10".
    explicit DnsServer(const std::vector<std::string>& records);

    /// How often it was asked for that name's records of a type, such as "A" or "TXT".
    size_t questions(std::string_view type, std::string_view name) const;

private:
    fs::path log_;
    MountedFile settings_{"/etc/resolv.conf", "nameserver 127.0.0.1\nsearch .\n"};
    ChildProcess server_;
};

}  // namespace korvalune::test
