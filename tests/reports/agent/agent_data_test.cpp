#include "reports/agent/agent_data.h"

#include "reports/agent/field_states.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class AgentData : public testing::Test {
protected:
    Result<std::vector<std::string>> patch(const char* section, const Json& payload) {
        return apply_patch(sections, TRY(parse_writable_section(section)), payload, by_hand);
    }

    std::vector<bool> resolved() const {
        std::vector<bool> flags;
        for (const CollectionBlocker& blocker : sections.blockers) {
            flags.push_back(blocker.resolved_by.has_value());
        }
        return flags;
    }

    Provenance by_hand{" Looked it up by hand ", "now"};
    ReportSections sections;
};

TEST_F(AgentData, APatchFillsGapsAndLeavesItsTrace) {
    sections.trust_security.source = "not_assessed";
    sections.trust_security.https = true;
    sections.blockers = {{.section = "trust_security"}, {.section = "content_seo"}};

    EXPECT_THAT(must(patch("trust_security", json(R"({"https":true})"))), IsEmpty());
    EXPECT_THAT(sections.agent_supplied, IsEmpty());
    EXPECT_THAT(must(patch("Trust-Security", json(R"({"spf":false,"dmarc":true,"www_redirects":null})"))),
                ElementsAre("dmarc", "spf"));
    EXPECT_EQ(sections.trust_security.spf, false);
    EXPECT_THAT(resolved(), ElementsAre(true, false));
    EXPECT_THAT(
        sections.agent_supplied,
        ElementsAre(AgentSupplied{"trust_security", {"dmarc", "spf"}, "Looked it up by hand", "now"}));
    EXPECT_THAT(open_fields(sections, WritableSection::TrustSecurity), ElementsAre("www_redirects"));

    must(patch("trustSecurity", json(R"({"www_redirects":true})")));
    EXPECT_EQ(sections.trust_security.source,
              "supplied by the agent: Looked it up by hand; plus agent-supplied fields");
}

TEST_F(AgentData, ARefusedPatchChangesNothing) {
    sections.content_seo.meta_description = "";
    const ReportSections before = sections;
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"website_speed", json("{}"),
         "section 'website_speed' is not writable. Writable: google_profile, content_seo,"},
        {"content_seo", json("[]"), "payload must be a JSON object"},
        {"content_seo", json(R"({"title":null})"), "no non-null fields"},
        {"content_seo", json(R"({"title":"New","meta_description":"Made up"})"),
         "overwritten: meta_description. Only"},
        {"content_seo", json(R"({"h1_count":100001})"), "h1_count must be at most 100000"},
        {"content_seo", json(R"({"title":"a\tb"})"), "title contains control characters"},
        {"ai_readiness", json(R"({"source":"me"})"),
         "`llms_txt`. Writable fields: ai_crawlers_allowed, structured_data, llms_txt"},
        {"google_profile", json(R"({"hours":[["Mon","9","5"]]})"),
         "invalid google_profile payload: invalid length 3"},
        {"google_profile", Json::object({{"categories", Json::Array(21, "x")}}),
         "categories has more than 20 entries"},
        {"google_profile", Json::object({{"description", std::string(751, 'x')}}),
         "description is longer than 750"},
    };
    for (const auto& [section, payload, error] : cases) {
        EXPECT_THAT(error_of(patch(section, payload)), HasSubstr(error));
    }
    by_hand.method = "  too short  ";
    EXPECT_THAT(error_of(patch("content_seo", json(R"({"title":"New"})"))),
                HasSubstr("at least 10 characters"));
    EXPECT_EQ(sections, before);
}

TEST_F(AgentData, EveryFieldThatIsOfferedCanBeFilled) {
    const std::map<std::string_view, Json> samples = {{"bool", true},
                                                      {"string", ""},
                                                      {"integer", 0},
                                                      {"string[]", json("[]")},
                                                      {"[day, hours][]", json(R"([["Mon","8am-5pm"]])")}};
    const Json offer = editable(sections);
    for (const Json& entry : offer.items()) {
        Json payload;
        for (const auto& [name, meaning] : entry["fields"].members()) {
            payload.set(name, samples.at(meaning.as_text()->substr(0, meaning.as_text()->find(':'))));
        }
        const WritableSection section = must(from_json<WritableSection>(entry["section"]));
        must(apply_patch(sections, section, payload, by_hand));
        EXPECT_THAT(open_fields(sections, section), IsEmpty());
    }
    EXPECT_EQ(sections.agent_supplied.size(), 5u);

    const Json states = field_states(sections.google_profile);
    EXPECT_EQ(Json::array({states["claimed"], states["phone"], states["categories"], states["rating"],
                           states["source"]}),
              json(R"(["collected","absent","absent","not_collected",null])"));
}

TEST_F(AgentData, ReleasingASlotReopensWhatOnlyItResolved) {
    sections.blockers = {{.section = "map_visibility", .asset_slot = "grid"},
                         {.section = "map_visibility", .asset_slot = "competitor"},
                         {.section = "map_visibility"}};
    const ReportSections before = sections;
    EXPECT_EQ(must(claim_asset_slot(sections, AssetSlot::Grid, by_hand)), "grid.jpg");
    EXPECT_THAT(resolved(), ElementsAre(true, false, true));
    EXPECT_THAT(error_of(claim_asset_slot(sections, AssetSlot::Grid, by_hand)),
                HasSubstr("the grid image was already"));

    must(claim_asset_slot(sections, AssetSlot::Competitor, by_hand));
    release_asset_slot(sections, AssetSlot::Grid);
    EXPECT_THAT(resolved(), ElementsAre(false, true, true));
    release_asset_slot(sections, AssetSlot::Competitor);
    EXPECT_EQ(sections, before);
}

}  // namespace
}  // namespace korvalune::test
