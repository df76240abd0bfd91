/*
 * Creates a self-signed certificate, mounts it over the system's CA bundle, then writes each
 * address's answers into a folder of its own and starts openssl s_server there. The certificate
 * must exist first, as the servers read it and its key from the parent folder.
 */
#include "reports/collectors/https_site.h"

#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

constexpr auto make_certificate = R"(
    openssl req -x509 -newkey ed25519 -nodes -keyout "$HOME/site.key" -subj "/CN=$0" \
        -addext "subjectAltName=DNS:$0,DNS:www.$0" -out "$HOME/site.pem"
    cat "$HOME/site.pem")";

// The shell's first argument after the script arrives as $0, here the address. exec makes the
// ChildProcess the server itself, not a shell around it.
constexpr auto serve = R"(
    ip address replace "$0/32" dev lo
    cd "$HOME/$0"
    exec openssl s_server -HTTP -accept "$0:443" -key ../site.key -cert ../site.pem >server.log)";

}  // namespace

HttpsSite::HttpsSite(const std::string& host, const std::map<std::string, Answers>& answers_by_address) {
    trusted_.emplace("/etc/ssl/certs/ca-certificates.crt",
                     must(run_filter({"/bin/sh", {"-ec", make_certificate, host}}, "", 1 << 16,
                                     deadline_in(std::chrono::minutes(1)))));
    for (const auto& [address, answers] : answers_by_address) {
        const fs::path folder = home() / address;
        must(create_folder(folder));
        for (const auto& [name, answer] : answers) {
            must(write_file(folder / name, answer));
        }
        servers_.push_back(must(ChildProcess::start({"/bin/sh", {"-ec", serve, address}})));
        // s_server prints ACCEPT once it listens; until then the log may be missing or empty.
        if (!eventually([&] { return contains(read_file(folder / "server.log").value_or(""), "ACCEPT"); })) {
            throw std::runtime_error("openssl s_server did not start");
        }
    }
}

}  // namespace korvalune::test
