#include "support/own_network.h"

#include <net/if.h>

#include "base/child_process.h"
#include "support/results.h"

namespace korvalune::test {

const std::vector<std::string> own_address_hosts = {
    own_network_address, "[::ffff:198.51.100.7]", "[::ffff:c633:6407]",
    "[::198.51.100.7]",  "[64:ff9b::c633:6407]",  "mapped.test",
};
const std::string own_address_name_record = "host-record=mapped.test,::ffff:198.51.100.7";

void add_own_network() {
    if (::if_nametoindex("wan0") != 0) return;  // Laid by an earlier test of the same process.
    const fs::path ip = find_on_path("ip").value();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"link", "add", "wan0", "type", "veth", "peer", "name", "wan1"},
          // Without an IPv6 link-local address, which the kernel would add a moment after the link is up:
          // Chrome takes each new address for a change of network and cuts short what it is loading then.
          {"link", "set", "wan0", "addrgenmode", "none"},
          {"link", "set", "wan1", "addrgenmode", "none"},
          {"address", "add", std::string(own_network_address) + "/24", "dev", "wan0"},
          {"link", "set", "wan0", "up"},
          {"link", "set", "wan1", "up"}}) {
        must(run_filter({ip, arguments}, "", 1 << 16, deadline_in(std::chrono::seconds(10))));
    }
}

}  // namespace korvalune::test
