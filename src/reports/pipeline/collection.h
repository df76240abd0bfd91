#pragma once

#include "browser/browser_manager.h"
#include "reports/collectors/collector_error.h"
#include "reports/collectors/dns.h"
#include "reports/collectors/performance.h"
#include "reports/model/score.h"
#include "reports/model/sections.h"
#include "reports/pipeline/collect.h"

/// The inside of a report job: its state, and the stages that fill it. No stage can fail.
namespace korvalune {

/// A website whose home page refused the audit's plain fetch, until the browser has tried it.
struct RefusedWebsite {
    CollectorError error;
    MailRecords mail;
};

/// A home page as the browser holds it once it has loaded.
struct LoadedPage {
    std::string url;
    std::string html;
};

struct Collection {
    const ReportJobContext& context;
    const ReportJob& job;
    std::stop_token quitting;
    std::string collected_at;

    std::vector<ScanResult> results;
    ReportSections sections;
    /// Pictures wait here until the browser has gone.
    std::optional<CapturedGrid> grid;
    std::optional<CapturedGrid> competitor_grid;
    std::optional<PerformanceImages> screenshots;
    /// The audit's plain fetch was turned away; the browser may still read the page.
    std::optional<RefusedWebsite> refused_website;
    /// Kept by the speed stage only while the website is refused.
    std::optional<LoadedPage> loaded_website;

    void emit_stage(std::string stage, std::optional<std::string> detail = {}) const;
    /// Tells the user, in the system log, of something that could not be collected.
    void warn(std::string_view event_type, std::string_view description, Json details = Json::object()) const;
    void add_blocker(ReportCategory section, std::string reason, std::string detail,
                     std::optional<std::string> asset_slot = {});
    /// The name of the business that the report is for, as its row has it; none when the row is gone.
    std::optional<std::string> business_name() const;
};

/// The word for a blocker's `reason`.
std::string blocker_reason(const CollectorError& error);

/// Asks the page for the grids of the business and of its top competitor.
void capture_grids(Collection& collection);

/// What the scan says of the business, overlaid with its place page if there is a browser page to read it in.
void collect_profile(Collection& collection, Page* page);

/// The profile's website, else what the business's listings offer; never a map link.
std::optional<std::string> resolve_website_url(const GoogleProfileSection& profile,
                                               const std::vector<BusinessResult>& listings);

/// The four website sections, with the mail records. A home page that refuses a plain fetch waits in
/// `refused_website` for `audit_website_as_loaded`.
void audit_website(Collection& collection, const std::optional<std::string>& url);

/// After the speed stage: a refused website is read as the browser loaded it, if it did; else its sections
/// get their blockers.
void audit_website_as_loaded(Collection& collection);

/// In a confined page of the browser or, where that fails, by a plain request.
void measure_speed(Collection& collection, const std::optional<std::string>& url, BrowserManager* browser);

}  // namespace korvalune
