// The names under which the templates see the view.

#include "reports/render/report_view.h"

namespace korvalune {

// Pairs each template name with a pointer to the member that holds its value, so building the
// table reads no report. The compiler catches a member that was renamed, but not a changed string:
// a template that still asks for the old name finds no such field. Flags such as "has_logo" and
// "has_contact_phone" go out as stored. Nothing here derives them from the values they sit beside,
// so the code that fills the view has to keep both in step.
Record<ReportView> ReportView::record() {
    return {"ReportView",
            {
                field("logo_data_url", &ReportView::logo_data_url),
                field("scan_date", &ReportView::scan_date),
                field("business_name", &ReportView::business_name),
                field("keyword", &ReportView::keyword),
                field("top_competitor", &ReportView::top_competitor),
                field("methodology", &ReportView::methodology),
                field("contact_name", &ReportView::contact_name),
                field("contact_phone", &ReportView::contact_phone),
                field("contact_url", &ReportView::contact_url),
                field("categories", &ReportView::categories),
                field("lb", &ReportView::lb),
                field("fix_plan", &ReportView::fix_plan),
                field("coverage_note", &ReportView::coverage_note),
                field("close", &ReportView::close),
                field("design_critique", &ReportView::design_critique),
                field("market", &ReportView::market),
                field("money", &ReportView::money),
                field("fonts_css", &ReportView::fonts_css),
                field("theme", &ReportView::theme),
                field("score_color", &ReportView::score_color),
                field("score", &ReportView::score),
                field("has_logo", &ReportView::has_logo),
                field("has_top_competitor", &ReportView::has_top_competitor),
                field("scored", &ReportView::scored),
                field("partial", &ReportView::partial),
                field("has_contact", &ReportView::has_contact),
                field("has_contact_name", &ReportView::has_contact_name),
                field("has_contact_phone", &ReportView::has_contact_phone),
                field("has_contact_url", &ReportView::has_contact_url),
            }};
}

// "score", "scored" and "score_text" are three separate fields, and the first two differ by one
// letter, so a slip between them still names a real field. "has_screenshots" is not worked out
// here from "has_desktop" and "has_mobile": a block with only the mobile picture shows whatever
// the three flags were given.
Record<CategoryBlock> CategoryBlock::record() {
    return {"CategoryBlock",
            {
                field("id", &CategoryBlock::id),
                field("title", &CategoryBlock::title),
                field("weight", &CategoryBlock::weight),
                field("scored", &CategoryBlock::scored),
                field("score_text", &CategoryBlock::score_text),
                field("score", &CategoryBlock::score),
                field("color", &CategoryBlock::color),
                field("findings", &CategoryBlock::findings),
                field("details", &CategoryBlock::details),
                field("note", &CategoryBlock::note),
                field("blocker_note", &CategoryBlock::blocker_note),
                field("grid_data_url", &CategoryBlock::grid_data_url),
                field("has_grid", &CategoryBlock::has_grid),
                field("competitors", &CategoryBlock::competitors),
                field("reviews", &CategoryBlock::reviews),
                field("desktop_data_url", &CategoryBlock::desktop_data_url),
                field("mobile_data_url", &CategoryBlock::mobile_data_url),
                field("has_desktop", &CategoryBlock::has_desktop),
                field("has_mobile", &CategoryBlock::has_mobile),
                field("has_screenshots", &CategoryBlock::has_screenshots),
                field("precedes_design_critique", &CategoryBlock::precedes_design_critique),
            }};
}

// Status and severity each go out as a class and a label, which have to be set together to agree.
// "show_evidence" and "show_fix" are stored apart from the texts, so a text can be filled while
// its flag is off.
Record<FindingView> FindingView::record() {
    return {"FindingView",
            {
                field("title", &FindingView::title),
                field("evidence", &FindingView::evidence),
                field("fix", &FindingView::fix),
                field("status_class", &FindingView::status_class),
                field("status_label", &FindingView::status_label),
                field("severity_class", &FindingView::severity_class),
                field("severity_label", &FindingView::severity_label),
                field("show_evidence", &FindingView::show_evidence),
                field("show_fix", &FindingView::show_fix),
            }};
}

// The template name "class" stands for the member `css_class`, because `class` is a C++ keyword
// and cannot name a member. It is the one field in these tables whose two names differ, so
// templates must write "class".
Record<DetailRow> DetailRow::record() {
    return {"DetailRow",
            {
                field("label", &DetailRow::label),
                field("value", &DetailRow::value),
                field("class", &DetailRow::css_class),
            }};
}

// Names belong to their own record, so "reviews" here does not clash with the "reviews" of
// CategoryBlock. The table adds no rounding, unit or placeholder of its own to the rating and rank
// figures.
Record<CompetitorView> CompetitorView::record() {
    return {"CompetitorView",
            {
                field("name", &CompetitorView::name),
                field("rating", &CompetitorView::rating),
                field("reviews", &CompetitorView::reviews),
                field("presence", &CompetitorView::presence),
                field("top3", &CompetitorView::top3),
                field("avg_rank", &CompetitorView::avg_rank),
            }};
}

// Unlike the contact fields of ReportView, "author" and "text" have no flag beside them, so a
// template can only tell from the value itself that one is empty.
Record<ReviewView> ReviewView::record() {
    return {"ReviewView",
            {
                field("author", &ReviewView::author),
                field("text", &ReviewView::text),
                field("stars", &ReviewView::stars),
                field("owner_replied", &ReviewView::owner_replied),
            }};
}

// "number" is a stored value and not the entry's place in a list, so reordering or dropping
// entries does not renumber them. FixCard also has "fix", "effect" and "number", but through its
// own members: a change to one record does not reach the other.
Record<FixPlanView> FixPlanView::record() {
    return {"FixPlanView",
            {
                field("gap", &FixPlanView::gap),
                field("fix", &FixPlanView::fix),
                field("effect", &FixPlanView::effect),
                field("number", &FixPlanView::number),
            }};
}

// "collected", "monthly_searches" and "error" are independent here, and nothing stops a view from
// carrying both a figure and an error. "keyword" is this record's own member, so setting the one
// in ReportView leaves it as it was.
Record<MarketView> MarketView::record() {
    return {"MarketView",
            {
                field("keyword", &MarketView::keyword),
                field("source", &MarketView::source),
                field("collected", &MarketView::collected),
                field("monthly_searches", &MarketView::monthly_searches),
                field("error", &MarketView::error),
            }};
}

// "yearly" is not computed from "lost_per_month" on the way to the template. Both are stored, so
// code that changes the monthly figure has to set the yearly one again.
Record<MoneyView> MoneyView::record() {
    return {"MoneyView",
            {
                field("avg_customer_value", &MoneyView::avg_customer_value),
                field("lost_per_month", &MoneyView::lost_per_month),
                field("yearly", &MoneyView::yearly),
                field("note", &MoneyView::note),
            }};
}

// "qr_data_url" has no "has_" flag, unlike the logo and the grids, so its absence can only show in
// the value itself.
Record<CloseView> CloseView::record() {
    return {"CloseView",
            {
                field("intro", &CloseView::intro),
                field("steps", &CloseView::steps),
                field("pitch", &CloseView::pitch),
                field("qr_data_url", &CloseView::qr_data_url),
            }};
}

// These "steps" are a different member from the "steps" of CloseView. Filling one list leaves the
// other empty, and a template has to ask the right object for the one it wants.
Record<ClosePitchView> ClosePitchView::record() {
    return {"ClosePitchView",
            {
                field("cta", &ClosePitchView::cta),
                field("steps", &ClosePitchView::steps),
            }};
}

// The number travels with the text, so removing the second of three steps leaves 1 and 3 unless
// the steps are numbered again.
Record<CloseStep> CloseStep::record() {
    return {"CloseStep",
            {
                field("number", &CloseStep::number),
                field("text", &CloseStep::text),
            }};
}

// Each grid picture has its own flag, while "all_measured", "map_measured", "map_figures" and
// "has_map_sheet" are four further flags that this table does not relate to each other. A change
// to what counts as measured therefore belongs in the code that sets them, where all four have to
// be looked at together.
Record<LbView> LbView::record() {
    return {"LbView",
            {
                field("copy", &LbView::copy),
                field("you_grid_data_url", &LbView::you_grid_data_url),
                field("leader_grid_data_url", &LbView::leader_grid_data_url),
                field("has_you_grid", &LbView::has_you_grid),
                field("has_leader_grid", &LbView::has_leader_grid),
                field("fix_heading", &LbView::fix_heading),
                field("fix_cards", &LbView::fix_cards),
                field("ai_label", &LbView::ai_label),
                field("all_measured", &LbView::all_measured),
                field("map_measured", &LbView::map_measured),
                field("map_figures", &LbView::map_figures),
                field("has_map_sheet", &LbView::has_map_sheet),
            }};
}

// A member added to the struct stays unknown to the templates until it gets a line here, and
// forgetting that line is no compile error. The headline goes out in three parts, and no space is
// put between them here. "show_rival" and "has_leader" are separate flags, so the rival texts and
// the leader texts can be present independently.
Record<LbCopy> LbCopy::record() {
    return {"LbCopy",
            {
                field("headline_lead", &LbCopy::headline_lead),
                field("headline_em", &LbCopy::headline_em),
                field("headline_tail", &LbCopy::headline_tail),
                field("lede", &LbCopy::lede),
                field("ai_paragraphs", &LbCopy::ai_paragraphs),
                field("highlights", &LbCopy::highlights),
                field("score_meaning", &LbCopy::score_meaning),
                field("verdict_head", &LbCopy::verdict_head),
                field("verdict_text", &LbCopy::verdict_text),
                field("first_fix", &LbCopy::first_fix),
                field("first_fix_sub", &LbCopy::first_fix_sub),
                field("rival_quote", &LbCopy::rival_quote),
                field("rival_name", &LbCopy::rival_name),
                field("map_howto", &LbCopy::map_howto),
                field("you_map_caption", &LbCopy::you_map_caption),
                field("leader_name", &LbCopy::leader_name),
                field("leader_map_caption", &LbCopy::leader_map_caption),
                field("h2h", &LbCopy::h2h),
                field("h2h_caption", &LbCopy::h2h_caption),
                field("fine_print", &LbCopy::fine_print),
                field("cta_line", &LbCopy::cta_line),
                field("ai_headline", &LbCopy::ai_headline),
                field("headline_color", &LbCopy::headline_color),
                field("has_first_fix", &LbCopy::has_first_fix),
                field("show_rival", &LbCopy::show_rival),
                field("has_leader", &LbCopy::has_leader),
            }};
}

// Each side has a value and a class. If two members share a type, swapping their pointers still
// compiles and would show one side's figures as the other's, so check the pairs by eye when
// editing.
Record<LbH2HRow> LbH2HRow::record() {
    return {"LbH2HRow",
            {
                field("you", &LbH2HRow::you),
                field("them", &LbH2HRow::them),
                field("you_class", &LbH2HRow::you_class),
                field("them_class", &LbH2HRow::them_class),
                field("label", &LbH2HRow::label),
            }};
}

// Uses the same severity names as FindingView, so one piece of template markup can serve both, as
// long as the names stay equal in the two tables.
Record<FixCard> FixCard::record() {
    return {"FixCard",
            {
                field("title", &FixCard::title),
                field("fix", &FixCard::fix),
                field("effect", &FixCard::effect),
                field("severity_class", &FixCard::severity_class),
                field("severity_label", &FixCard::severity_label),
                field("number", &FixCard::number),
            }};
}

}  // namespace korvalune
