#include "reports/collectors/dns.h"

#include "reports/collectors/outcomes.h"
#include "support/dns_server.h"

namespace korvalune::test {
namespace {

TEST(MailRecords, AreLookedForAtTheNameAndOnlyThenAtItsParent) {
    const DnsServer dns({
        R"(txt-record=shop.test," V=SP","F1 ~all")",
        R"(txt-record=shop.test,"verified")",
        R"(txt-record=_dmarc.shop.test,"v=DMARC1; p=none")",
        R"(host-record=www.shop.test,203.0.113.10)",
        R"(txt-record=own.shop.test,"not v=spf1")",
        "txt-record=garbled.shop.test,\"\xFF\"",
        R"(local=/sub.elsewhere.example/)",
    });
    const std::pair<std::string, MailRecords> cases[] = {
        {" shop.test.. ", {true, true}},
        {"www.shop.test", {true, true}},
        {"own.shop.test", {false, true}},
        {"garbled.shop.test", {true, true}},
        {"a.www.shop.test", {false, false}},
        {"absent.test", {false, false}},
        {"elsewhere.example", {std::nullopt, std::nullopt}},
        {"sub.elsewhere.example", {false, false}},
    };
    const auto lookup = must(system_txt_lookup());
    for (const auto& [domain, expected] : cases) {
        EXPECT_EQ(must(collect_dns_with(*lookup, domain, "now")), expected) << domain;
    }
    EXPECT_EQ(dns.questions("TXT", "test"), 0u);
    EXPECT_EQ(error_of(collect_dns_with(*lookup, " .. ", "now")),
              "invalid input: DNS collection requires a non-empty domain");
}

TEST(MailRecords, AreFoundAmongMoreRecordsThanADatagramHolds) {
    std::vector<std::string> records{"txt-record=busy.test,v=spf1"};
    for (char filler = 'a'; filler <= 'z'; ++filler) {
        records.push_back("txt-record=busy.test," + std::string(200, filler));
    }
    const DnsServer dns(records);
    EXPECT_EQ(must(collect_dns_with(*must(system_txt_lookup()), "busy.test", "now")).spf, true);
}

TEST(MailRecords, AreUnknownAfterAStop) {
    const DnsServer dns({"txt-record=shop.test,v=spf1"});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(must(collect_dns_with(*must(system_txt_lookup()), "shop.test", "now", stop.get_token())),
              MailRecords{});
}

}  // namespace
}  // namespace korvalune::test
