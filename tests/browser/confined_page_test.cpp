/*
 * Checks that a confined page reaches public addresses but nothing on this machine, whether it
 * navigates, follows a redirect, loads a resource or opens a socket. The fixture runs small
 * servers on loopback, on all interfaces and on a public address, with a DNS server to name them,
 * and then starts one browser. The tests read the error of a navigation and also the servers'
 * counters, since only these show that no connection was made. The last test repeats its visit in
 * an ordinary tab to prove that the page really tries.
 */
#include <cstring>
#include <set>

#include <arpa/inet.h>
#include <sys/socket.h>

#include "base/child_process.h"
#include "base/text.h"
#include "browser/browser_manager.h"
#include "support/dns_server.h"
#include "support/http_stand_in.h"
#include "support/own_network.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using Kind = BrowserError::Kind;
using Reach = GuardedProxy::Reach;
using testing::HasSubstr;

/// A UDP port on loopback that counts what arrives.
class UdpPort {
public:
    // Port 0 lets the kernel choose a free port, which getsockname then reads back for the page's
    // script.
    UdpPort() {
        sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof local;
        ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&local), size);
        ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&local), &size);
        port_ = ntohs(local.sin_port);
    }

    uint16_t port() const { return port_; }

    // Takes whatever is queued without waiting and adds it to the running total, so a later call
    // includes what earlier ones counted.
    size_t datagrams() {
        char ignored[2048];
        while (::recv(socket_.get(), ignored, sizeof ignored, MSG_DONTWAIT) >= 0)
            ++count_;
        return count_;
    }

private:
    FileDescriptor socket_{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    uint16_t port_ = 0;
    size_t count_ = 0;
};

// Members are built in the order they are declared and destroyed in reverse: the servers, the
// names and the network are there before the browser starts and remain until it is gone.
class ConfinedPage : public testing::Test {
protected:
    // Runs for each request to the site and reads page and worker at that moment, so a test sets
    // them before it visits. A target without a case of its own gets the page.
    StandInReply answer(const StandInRequest& request) {
        if (request.target == "/to-loopback") return StandInReply::redirect(inside.url("/admin"));
        if (request.target == "/to-router") return StandInReply::redirect(router_url);
        if (request.target.starts_with("/to-own/")) {
            // "/to-own/2" redirects to the third spelling of this machine's address; at() throws
            // on an index beyond the list.
            const size_t index = std::stoul(request.target.substr(std::strlen("/to-own/")));
            return StandInReply::redirect(own_url(own_address_hosts.at(index)));
        }
        if (request.target == "/worker.js")
            return {.body = worker, .headers = {{"Content-Type", "text/javascript"}}};
        return StandInReply::html(page);
    }

    /// On this machine's own network, as a stranger's page may spell it.
    std::string own_url(const std::string& host) const {
        return fmt::format("http://{}:{}", host, everywhere.port());
    }

    HttpStandIn inside{
        [](const StandInRequest&) { return StandInReply::html("<p>The router's settings</p>"); }};
    // Needs the port of inside, so it must stay below it. The DNS record for router.test leads the
    // name to loopback, which makes this a public-looking name with a private address.
    const std::string router_url = fmt::format("http://router.test:{}/", inside.port());
    // A service that listens on all interfaces, reached through this machine's address on its network.
    const HttpStandIn everywhere{
        [](const StandInRequest&) { return StandInReply::html("<p>The printer's settings</p>"); }, "0.0.0.0"};
    std::string page = "<p>Plumbers in Perth, day and night.</p>";
    std::string worker;
    // The handler reads page and worker through this, so both are declared above the site that
    // serves them.
    HttpStandIn site{[this](const StandInRequest& request) { return answer(request); }, public_address, 80};
    DnsServer dns{
        {"host-record=shop.test,203.0.113.10", "host-record=router.test,127.0.0.1", own_address_name_record}};
    // This machine's address beside loopback, laid before Chrome starts.
    struct OwnNetwork {
        OwnNetwork() { add_own_network(); }
    } own_network;
    BrowserManager browser = must(launch_browser({}, {}));
};

TEST_F(ConfinedPage, ANavigationLeadsOnlyToPublicAddressesRedirectedOrNot) {
    Page confined = must(browser.new_confined_page(Reach::Public));
    must(confined.navigate("http://shop.test/"));
    EXPECT_EQ(must(confined.evaluate("document.body.innerText")), Json("Plumbers in Perth, day and night."));

    // Each message names the address that was refused, not the one first asked for: for a redirect
    // that is its target. The cases cover a redirect to a literal, a redirect to a name that
    // resolves to loopback, and both literals entered directly.
    const std::pair<std::string, std::string> refused[] = {
        {"http://shop.test/to-loopback",
         inside.url("/admin") + ": refusing private/reserved IP literal 127.0.0.1"},
        {"http://shop.test/to-router",
         router_url + ": router.test resolves to private/reserved address 127.0.0.1"},
        {inside.url("/"), inside.url("/") + ": refusing private/reserved IP literal 127.0.0.1"},
        {"http://[::1]:8080/", "http://[::1]:8080/: refusing private/reserved IP literal ::1"},
    };
    for (const auto& [url, message] : refused) {
        const BrowserError error = confined.navigate(url).error();
        EXPECT_EQ(error.kind, Kind::Blocked) << url;
        EXPECT_EQ(error.message, message);
    }
    // The refusals came before any connection, not after an answer had been fetched and thrown
    // away.
    EXPECT_EQ(inside.connections(), 0u);

    // What failed for another reason says so.
    const BrowserError missing = confined.navigate("http://missing.test/").error();
    // A failed lookup is no decision of the guard, so its kind is Refused and not Blocked.
    EXPECT_EQ(missing.kind, Kind::Refused);
    EXPECT_THAT(missing.message, HasSubstr("(DNS lookup for missing.test failed: "));

    // With Reach::Nothing even the public site, which loaded above, is refused.
    Page offline = must(browser.new_confined_page(Reach::Nothing));
    EXPECT_EQ(offline.navigate("http://shop.test/").error().message,
              "http://shop.test/: this page may not use the network");
}

TEST_F(ConfinedPage, NoSpellingOfThisMachinesAddressIsReachedByANavigation) {
    Page confined = must(browser.new_confined_page(Reach::Public));
    for (size_t index = 0; index < own_address_hosts.size(); ++index) {
        // Each spelling is tried twice, entered directly and as the target of a redirect from the
        // public site.
        for (const std::string& url :
             {own_url(own_address_hosts[index]) + "/", fmt::format("http://shop.test/to-own/{}", index)}) {
            const BrowserError error = confined.navigate(url).error();
            EXPECT_EQ(error.kind, Kind::Blocked) << url << ": " << error.message;
            EXPECT_THAT(error.message, HasSubstr("this machine's own address")) << url;
        }
    }
    EXPECT_EQ(everywhere.connections(), 0u);
    // The direct attempts never touch the site, so it sees one request for each spelling.
    EXPECT_EQ(site.requests().size(), own_address_hosts.size()) << "each redirect was followed";
}

TEST_F(ConfinedPage, NothingThatAPageLoadsOrSendsReachesThisMachine) {
    // WebRTC passes over loopback, so it would try nothing on a machine that has no other network: the
    // fixture's own network is one.
    UdpPort stun;
    // The list is written out as JSON, which is also a valid JavaScript array, and takes the place
    // of TARGETS in both scripts.
    Json targets = Json::array({inside.url()});
    for (const std::string& host : own_address_hosts)
        targets.push_back(own_url(host));
    // Both kinds of worker load this script, and self.name in the path tells their requests apart.
    // The empty catch keeps one failed fetch from mattering to the rest.
    worker = replace_all(R"(for (const url of TARGETS) fetch(url + '/' + self.name).catch(() => {});)",
                         "TARGETS", targets.dump());
    // The markup tries what the parser loads by itself, and the script what only code can start.
    // The data channel gives the WebRTC offer something to connect, and setting the local
    // description starts the search for addresses that contacts the STUN port.
    page = replace_all(replace_all(R"(<p>Plumbers in Perth</p>
        <link rel="preconnect" href="INSIDE"><link rel="stylesheet" href="INSIDE/style.css">
        <img src="INSIDE/logo.png"><iframe src="INSIDE/frame"></iframe>
        <script>
            for (const url of TARGETS) {
                new Image().src = url + '/logo.png';
                fetch(url + '/fetch').catch(() => {});
                const request = new XMLHttpRequest();
                request.open('GET', url + '/request');
                request.send();
                navigator.sendBeacon(url + '/beacon', 'seen');
                new EventSource(url + '/events');
                new WebSocket(url.replace('http:', 'ws:') + '/socket');
            }
            new Worker('/worker.js', { name: 'dedicated' });
            new SharedWorker('/worker.js', 'shared');
            const peer = new RTCPeerConnection({ iceServers: [{ urls: 'stun:127.0.0.1:STUN' }] });
            peer.createDataChannel('data');
            peer.createOffer().then((offer) => peer.setLocalDescription(offer));
        </script>)",
                                   "INSIDE", inside.url()),
                       "TARGETS", targets.dump());
    page = replace_all(page, "STUN", std::to_string(stun.port()));
    // Nothing tells when a background request has been given up, so the visit waits two seconds:
    // the script's promise settles only then, and evaluate waits for it.
    const auto visit = [&](Page tab) {
        must(tab.navigate("http://203.0.113.10/"));
        must(tab.evaluate("new Promise((done) => setTimeout(() => done(true), 2000))"));
    };

    // The confined visit must come first. The counters only grow, so after the ordinary visit they
    // could no longer be zero.
    visit(must(browser.new_confined_page(Reach::Public)));
    EXPECT_EQ(inside.connections(), 0u);
    EXPECT_EQ(everywhere.connections(), 0u);
    EXPECT_EQ(stun.datagrams(), 0u);

    // An ordinary tab shows that the page does try, by every spelling that reaches a listener on all
    // interfaces, and from its workers too.
    visit(must(browser.new_page()));
    // One arrival by TCP or UDP is enough here; the loop below is the exact check.
    EXPECT_GT(inside.connections() + stun.datagrams(), 0u);
    std::set<std::string> reached;
    // Host header and path together show which spelling of the address a request used, although
    // all of them end at the same listener.
    for (const StandInRequest& request : everywhere.requests())
        reached.insert(request.header("Host") + request.path());
    // The second host is an IPv4 address in its IPv6-mapped form, which a check of IPv4 literals
    // alone would overlook.
    for (const std::string& host : {own_url(own_network_address), own_url("[::ffff:c633:6407]")}) {
        for (const char* path :
             {"/logo.png", "/fetch", "/request", "/beacon", "/events", "/socket", "/dedicated", "/shared"})
            EXPECT_TRUE(reached.contains(host.substr(7) + path)) << host << path;
    }
}

}  // namespace
}  // namespace korvalune::test
