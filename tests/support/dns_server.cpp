/*
 * Runs dnsmasq as a child process with its configuration and log in the test's home, and counts
 * questions by reading that log afresh on each call.
 */
#include "support/dns_server.h"

#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

ChildProcess start_dnsmasq(const std::vector<std::string>& records, const fs::path& log) {
    const fs::path configuration = home() / "dnsmasq.conf";
    must(write_file(configuration, join(records, "\n") + "\n"));
    // Without this, the constructor's first look could find no log to read.
    must(write_file(log, ""));
    return must(ChildProcess::start({
        .program = find_on_path("dnsmasq").value(),
        .arguments = {"--no-daemon", "--no-resolv", "--no-hosts", "--local=/test/", "--log-queries",
                      "--log-facility=" + log.string(), "--conf-file=" + configuration.string()},
    }));
}

}  // namespace

// The member order in the class puts the new resolv.conf in place before the server starts.
DnsServer::DnsServer(const std::vector<std::string>& records)
    : log_(home() / "dnsmasq.log"), server_(start_dnsmasq(records, log_)) {
    if (!eventually([&] { return contains(must(read_file(log_)), "started"); })) {
        throw std::runtime_error("dnsmasq did not start");
    }
}

size_t DnsServer::questions(std::string_view type, std::string_view name) const {
    // Two matches split the log into three pieces, so 3 - 1 = 2.
    return split(must(read_file(log_)), fmt::format("query[{}] {} from", type, name)).size() - 1;
}

}  // namespace korvalune::test
