/*
 * Checks how the skill documents are cut into sections and chosen by key. skill_section picks
 * parts of a Markdown text by their headings, select_skill_markdown maps keys to such parts of the
 * operational document, and analyst skills are fetched whole by id. An unknown choice gives a
 * message that lists the valid ones.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "connection/analyst_skills.h"
#include "connection/operational_skill.h"

namespace korvalune {
namespace {

std::string section(std::optional<std::string_view> key) {
    return select_skill_markdown(key).value();
}

TEST(SkillSection, OnlyALevelTwoHeadingOpensASection) {
    // The lines ### B, ##B and the indented ## B look like headings but must stay text of the
    // first A section. A occurs twice, once with a trailing space.
    constexpr std::string_view document = "# Title\n## A \n### B\n##B\n ## B\n## B\nb\n## A\nlast";

    EXPECT_EQ(skill_section(document, {""}), "# Title\n");
    EXPECT_EQ(skill_section(document, {"A"}), "## A \n### B\n##B\n ## B\n## A\nlast");
    // The empty key stands for the text before the first heading. Parts come in document order,
    // not in the order of the keys.
    EXPECT_EQ(skill_section(document, {"B", ""}), "# Title\n## B\nb\n");
    EXPECT_EQ(skill_section(document, {"b"}), "");
}

// A heading that is renamed or added in the document would otherwise drop out of reach unnoticed.
TEST(OperationalSkill, TheSectionsMakeUpTheWholeDocument) {
    // The keys must stand in document order for the joined text to match. The whitespace around
    // tools shows that keys are trimmed.
    auto assembled = skill_section(skill_markdown(), {""});
    for (const auto* key : {"quickstart", " tools\n", "speed", "workflows", "notes"}) {
        EXPECT_TRUE(section(key).starts_with("## ")) << key;
        assembled += section(key);
    }

    EXPECT_EQ(assembled, skill_markdown());
    EXPECT_EQ(section("all"), skill_markdown());
}

TEST(OperationalSkill, WithoutAKeyGivesTheQuickstartAndContents) {
    // Characters are counted, not bytes, and the count includes the heading line.
    const auto size = [](std::string_view key) { return count_characters(section(key)); };
    const auto contents = fmt::format(
        "\n## Table of contents\n\nLoad more with get_mcp_skill_markdown(section: ...):\n\n"
        "- `tools`: Tools ({} characters)\n"
        "- `speed`: Scan speed and resource use ({} characters)\n"
        "- `workflows`: Example workflows, Recommended analysis workflow ({} characters)\n"
        "- `notes`: Notes ({} characters)\n"
        "- `all`: the whole skill\n",
        size("tools"), size("speed"), size("workflows"), size("notes"));

    EXPECT_TRUE(section(std::nullopt).starts_with("---\nname: korvalune\n"));
    EXPECT_TRUE(section(std::nullopt).ends_with(section("quickstart") + contents));
    EXPECT_EQ(section("  "), section(std::nullopt));
}

TEST(OperationalSkill, AnUnknownKeyListsTheValidOnes) {
    // Trimming leaves Tools, which still fails because capitals count.
    const auto selected = select_skill_markdown(" Tools ");

    ASSERT_FALSE(selected);
    EXPECT_EQ(selected.error(),
              "Unknown section 'Tools'. Valid: quickstart, tools, speed, workflows, notes, all.");
}

TEST(AnalystSkills, EachIdGivesItsOwnDocument) {
    for (const auto& skill : analyst_skills()) {
        const auto markdown = analyst_skill_markdown(skill.id).value();
        EXPECT_TRUE(markdown.starts_with(fmt::format("---\nname: korvalune-{}\ndescription: ", skill.id)))
            << skill.id;
    }
}

TEST(AnalystSkills, AnIdMustMatchExactly) {
    EXPECT_FALSE(find_analyst_skill("Rank-Diagnostics"));
    EXPECT_FALSE(find_analyst_skill("operational"));

    // Unlike a section key, an id is not trimmed, so the message quotes it with its space.
    const auto markdown = analyst_skill_markdown(" gbp-audit");
    ASSERT_FALSE(markdown);
    EXPECT_EQ(
        markdown.error(),
        "Unknown analyst skill: ' gbp-audit'. Valid: rank-diagnostics, competitor-analysis, trend-analysis, "
        "keyword-research, gbp-audit, website-audit, schedule-planning, prospect-report, "
        "prospect-pipeline, client-report");
}

}  // namespace
}  // namespace korvalune
