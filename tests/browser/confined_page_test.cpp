#include <arpa/inet.h>
#include <sys/socket.h>

#include "base/child_process.h"
#include "base/text.h"
#include "browser/browser_manager.h"
#include "support/dns_server.h"
#include "support/http_stand_in.h"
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
    UdpPort() {
        sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof local;
        ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&local), size);
        ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&local), &size);
        port_ = ntohs(local.sin_port);
    }

    uint16_t port() const { return port_; }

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

/// WebRTC passes over loopback, so it tries nothing on a machine that has no other network.
void add_a_network() {
    const fs::path ip = find_on_path("ip").value();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"link", "add", "wan0", "type", "veth", "peer", "name", "wan1"},
          {"address", "add", "198.51.100.7/24", "dev", "wan0"},
          {"link", "set", "wan0", "up"},
          {"link", "set", "wan1", "up"}}) {
        must(run_filter({ip, arguments}, "", 1 << 16, deadline_in(10s)));
    }
}

class ConfinedPage : public testing::Test {
protected:
    StandInReply answer(const StandInRequest& request) {
        if (request.target == "/to-loopback") return StandInReply::redirect(inside.url("/admin"));
        if (request.target == "/to-router") return StandInReply::redirect(router_url);
        return StandInReply::html(page);
    }

    HttpStandIn inside{
        [](const StandInRequest&) { return StandInReply::html("<p>The router's settings</p>"); }};
    const std::string router_url = fmt::format("http://router.test:{}/", inside.port());
    std::string page = "<p>Plumbers in Perth, day and night.</p>";
    HttpStandIn site{[this](const StandInRequest& request) { return answer(request); }, public_address, 80};
    DnsServer dns{{"host-record=shop.test,203.0.113.10", "host-record=router.test,127.0.0.1"}};
    BrowserManager browser = must(launch_browser({}, {}));
};

TEST_F(ConfinedPage, ANavigationLeadsOnlyToPublicAddressesRedirectedOrNot) {
    Page confined = must(browser.new_confined_page(Reach::Public));
    must(confined.navigate("http://shop.test/"));
    EXPECT_EQ(must(confined.evaluate("document.body.innerText")), Json("Plumbers in Perth, day and night."));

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
    EXPECT_EQ(inside.connections(), 0u);

    // What failed for another reason says so.
    const BrowserError missing = confined.navigate("http://missing.test/").error();
    EXPECT_EQ(missing.kind, Kind::Refused);
    EXPECT_THAT(missing.message, HasSubstr("(DNS lookup for missing.test failed: "));

    Page offline = must(browser.new_confined_page(Reach::Nothing));
    EXPECT_EQ(offline.navigate("http://shop.test/").error().message,
              "http://shop.test/: this page may not use the network");
}

TEST_F(ConfinedPage, NothingThatAPageLoadsOrSendsReachesThisMachine) {
    add_a_network();
    UdpPort stun;
    // A service that listens on all interfaces, reached through this machine's address on its network.
    const HttpStandIn everywhere(
        [](const StandInRequest&) { return StandInReply::html("<p>The printer's settings</p>"); }, "0.0.0.0");
    const std::string own = fmt::format("http://198.51.100.7:{}", everywhere.port());
    page = fmt::format(R"(<p>Plumbers in Perth</p>
        <link rel="preconnect" href="{0}"><link rel="stylesheet" href="{0}/style.css"><img src="{0}/logo.png">
        <iframe src="{0}/frame"></iframe><img src="{2}/logo.png">
        <script>
            for (const url of ['{0}', '{2}']) {{
                fetch(url + '/fetch').catch(() => {{}});
                const request = new XMLHttpRequest();
                request.open('GET', url + '/request');
                request.send();
                navigator.sendBeacon(url + '/beacon', 'seen');
                new EventSource(url + '/events');
                new WebSocket(url.replace('http:', 'ws:') + '/socket');
            }}
            const peer = new RTCPeerConnection({{ iceServers: [{{ urls: 'stun:127.0.0.1:{1}' }}] }});
            peer.createDataChannel('data');
            peer.createOffer().then((offer) => peer.setLocalDescription(offer));
        </script>)",
                       inside.url(), stun.port(), own);
    const auto visit = [&](Page tab) {
        must(tab.navigate("http://203.0.113.10/"));
        must(tab.evaluate("new Promise((done) => setTimeout(() => done(true), 2000))"));
    };

    visit(must(browser.new_confined_page(Reach::Public)));
    EXPECT_EQ(inside.connections(), 0u);
    EXPECT_EQ(everywhere.connections(), 0u);
    EXPECT_EQ(stun.datagrams(), 0u);

    // An ordinary tab shows that the page does try.
    visit(must(browser.new_page()));
    EXPECT_GT(inside.connections() + stun.datagrams(), 0u);
    EXPECT_GT(everywhere.connections(), 0u);
}

}  // namespace
}  // namespace korvalune::test
