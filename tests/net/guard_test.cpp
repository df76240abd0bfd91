#include "net/guard.h"

#include "base/child_process.h"
#include "support/dns_server.h"
#include "support/mounted_file.h"
#include "support/own_network.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

std::string verdict_on(std::string_view url) {
    const auto target = check_target(url, deadline_in(std::chrono::minutes(1)));
    return target ? target->addresses[0].text() : target.error().message;
}

TEST(Guard, KnowsTheEdgesOfTheReservedRanges) {
    for (const char* text : {"0.1.2.3", "100.127.255.255", "198.19.0.1", "172.31.0.1", "192.0.0.9",
                             "224.0.0.0", "255.255.255.255", "169.254.169.254", "::ffff:192.168.1.1",
                             "::", "::1", "febf::1", "fd00::1", "ff02::1", "64:ff9b:1::808:808",
                             "::ffff:a00:1", "::10.0.0.1", "64:ff9b::a9fe:a9fe", "::ffff:0.0.0.0"}) {
        EXPECT_TRUE(ip_private_or_reserved(*IpAddress::parse(text))) << text;
    }
    // An IPv4 address carried in IPv6 is judged as that address, and a public one passes.
    for (const char* text : {"100.128.0.1", "198.20.0.1", "172.32.0.1", "192.0.2.1", "223.255.255.255",
                             "::ffff:8.8.8.8", "::808:808", "64:ff9b::808:808", "fec0::1", "2001:db8::1"}) {
        EXPECT_FALSE(ip_private_or_reserved(*IpAddress::parse(text))) << text;
    }
    for (const char* text : {"127.0.0.1", "::ffff:127.0.0.1", "::ffff:7f00:2", "::127.0.0.1", "::1"}) {
        EXPECT_FALSE(ip_private_or_reserved(*IpAddress::parse(text), true)) << text;
    }
    EXPECT_TRUE(ip_private_or_reserved(*IpAddress::parse("10.0.0.1"), true));
    EXPECT_TRUE(ip_private_or_reserved(*IpAddress::parse("::"), true));
}

TEST(Guard, SeesThroughEverySpellingOfAnAddress) {
    for (const std::string host : {"127.1", "2130706433", "0x7f000001", "0177.0.0.1", "127.0.0.1.",
                                   "%31%32%37.0.0.1", "１２７。０。０。１"}) {
        EXPECT_EQ(verdict_on("http://" + host), "refusing private/reserved IP literal 127.0.0.1") << host;
    }
    EXPECT_EQ(verdict_on("http://[::1]/"), "refusing private/reserved IP literal ::1");
    EXPECT_EQ(verdict_on("http://Printer.local"), "local hostname \"printer.local\" is not allowed");
    EXPECT_EQ(verdict_on("http://me@a.com"), "userinfo in URL is not allowed");
    EXPECT_EQ(verdict_on("ftp://a.com"), "scheme must be http or https, got \"ftp\"");
    for (const char* url : {"http://LOCALHOST./", "https://db.internal", "about:blank", "http://10.1"}) {
        EXPECT_TRUE(std::holds_alternative<host_verdict::Refused>(final_url_host_verdict(url))) << url;
    }
    EXPECT_EQ(std::get<host_verdict::NeedsLookup>(final_url_host_verdict("https://a.com.")).port, 443);
}

/// An address of one of this machine's interfaces, for as long as it lives.
class OwnAddress {
public:
    explicit OwnAddress(std::string address) : address_(std::move(address)) { ip("add"); }
    ~OwnAddress() { ip("delete"); }

private:
    void ip(const std::string& change) const {
        must(run_filter({find_on_path("ip").value(), {"address", change, address_ + "/32", "dev", "lo"}}, "",
                        1 << 16, deadline_in(std::chrono::seconds(10))));
    }

    std::string address_;
};

TEST(Guard, RefusesTheAddressesOfThisMachinesInterfacesInEverySpellingButTheTestSites) {
    const MountedFile hosts("/etc/hosts", "198.51.100.7 own.example\n");
    const DnsServer dns({own_address_name_record});
    {
        const OwnAddress own(own_network_address);
        const std::string refusals[] = {
            "refusing this machine's own address 198.51.100.7",
            "refusing this machine's own address ::ffff:198.51.100.7",
            "refusing this machine's own address ::ffff:198.51.100.7",
            "refusing this machine's own address ::198.51.100.7",
            "refusing this machine's own address 64:ff9b::c633:6407",
            "mapped.test resolves to this machine's own address ::ffff:198.51.100.7",
        };
        ASSERT_EQ(std::size(refusals), own_address_hosts.size());
        for (size_t index = 0; index < own_address_hosts.size(); ++index) {
            const std::string url = fmt::format("http://{}:8080/", own_address_hosts[index]);
            EXPECT_EQ(verdict_on(url), refusals[index]);
            EXPECT_TRUE(final_url_host_is_private_or_local_resolved(url)) << url;
        }
        EXPECT_EQ(verdict_on("http://own.example/"),
                  "own.example resolves to this machine's own address 198.51.100.7");
        EXPECT_TRUE(final_url_host_is_private_or_local_resolved("http://own.example/"));
        for (const char* site : {"203.0.113.10", "[::ffff:203.0.113.10]", "[64:ff9b::cb00:710a]"}) {
            EXPECT_TRUE(check_target(fmt::format("http://{}/", site), deadline_in(std::chrono::minutes(1))))
                << site << " is a test site";
        }
    }
    EXPECT_EQ(verdict_on("http://own.example/"), "198.51.100.7") << "no longer this machine's";
    EXPECT_EQ(verdict_on("http://[::ffff:c633:6407]/"), "::ffff:198.51.100.7");
}

TEST(Guard, CallsAUserAndPasswordNoPrivateAddressAndShowsNoPassword) {
    for (const char* url :
         {"http://me:hunter2@a.com/", "http://me:hunter2@a.com:99999/", "http://[me:hunter2@"}) {
        const TargetError error = check_target(url, deadline_in(std::chrono::minutes(1))).error();
        EXPECT_EQ(error.kind, TargetError::Kind::InvalidInput) << url;
        EXPECT_THAT(error.message, testing::Not(testing::HasSubstr("hunter2"))) << url;
    }
}

TEST(Guard, OnePrivateAnswerRefusesAName) {
    const MountedFile hosts("/etc/hosts",
                            "203.0.113.10 good.example mixed.example\n10.0.0.7 mixed.example\n");

    EXPECT_EQ(verdict_on("http://good.example"), "203.0.113.10");
    EXPECT_EQ(verdict_on("http://mixed.example"),
              "mixed.example resolves to private/reserved address 10.0.0.7");
    EXPECT_THAT(verdict_on("http://none.example"),
                testing::StartsWith("DNS lookup for none.example failed: "));
    EXPECT_FALSE(final_url_host_is_private_or_local_resolved("http://good.example"));
    EXPECT_TRUE(final_url_host_is_private_or_local_resolved("http://mixed.example"));
    EXPECT_TRUE(final_url_host_is_private_or_local_resolved("http://none.example"));
}

}  // namespace
}  // namespace korvalune::test
