#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/render/fixes.h"
#include "reports/render/head_to_head.h"
#include "reports/render/render_input.h"

namespace korvalune {

/// The report in plain language: nearly all of the leave-behind, and the story that opens the full report.
/// Thresholds on the measured figures choose each sentence. A text that does not apply is empty.
struct LbCopy {
    std::string headline_lead;
    std::string headline_em;
    std::string headline_tail;
    std::string lede;
    std::vector<std::string> ai_paragraphs;
    std::vector<std::string> highlights;
    std::string score_meaning;
    std::string verdict_head;
    std::string verdict_text;
    std::string first_fix;
    std::string first_fix_sub;
    std::string rival_quote;
    std::string rival_name;
    std::string map_howto;
    std::string you_map_caption;
    std::string leader_name;
    std::string leader_map_caption;
    std::vector<LbH2HRow> h2h;
    std::string h2h_caption;
    std::string fine_print;
    std::string cta_line;
    std::optional<std::string> ai_headline;
    std::string headline_color;
    bool has_first_fix = false;
    bool show_rival = false;
    bool has_leader = false;

    /// `failing` is the input's `failing_findings`.
    static LbCopy build(const RenderInput& input, const std::vector<Finding>& failing);
    void set_first_fix(const FirstFix& fix);

    static Record<LbCopy> record();
};

}  // namespace korvalune
