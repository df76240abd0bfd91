#include <algorithm>
#include <utility>
#include <vector>

#include "base/log.h"
#include "scanner/dataforseo/modes.h"

namespace korvalune::dataforseo {
namespace {

constexpr size_t max_in_flight = 100;
constexpr size_t opening_outcomes = ApiScanState::opening_outcomes;

class LiveScan {
public:
    explicit LiveScan(ApiScan& scan) : scan_(scan), run_(scan.run) {}

    Result<> run() {
        do {
            while (may_launch()) {
                launch(launched_++);
            }
        } while (take_answers());

        if (!abort_reason_) return {};
        const size_t successes = scan_.state.success_count();
        if (successes > 0) {
            run_.log(LogSeverity::Warning, "dataforseo_live_abort_partial",
                     fmt::format("DataForSEO live scan aborted after {} successful point(s) were saved: {}",
                                 successes, *abort_reason_),
                     Json::object({{"successful_points", successes}, {"abort", *abort_reason_}}));
        }
        if (successes > 0 || run_.is_cancelled()) return {};
        return fail(*abort_reason_);
    }

private:
    bool may_launch() const {
        const size_t in_flight = scan_.client.in_flight();
        if (abort_reason_ || run_.should_stop()) return false;
        if (in_flight >= max_in_flight || launched_ == run_.points.size()) return false;
        // After the opening wave, and until it is known whether to give up, send only what can settle that.
        const size_t outcomes = scan_.state.first_outcomes().size();
        return launched_ < max_in_flight || outcomes == opening_outcomes ||
               in_flight + outcomes < opening_outcomes;
    }

    void launch(size_t index) {
        scan_.client.start_live_point(build_live_request(run_.job.keyword, run_.points[index]),
                                      {index, run_.job.project.business_name},
                                      [this](PointResult point) { answered_.push_back(std::move(point)); });
    }

    /// Waits for an answer, and takes it together with those that are ready beside it, so that the spend and
    /// the points are stored once for all of them. False when none was in flight.
    bool take_answers() {
        if (!scan_.client.deliver_next()) return false;
        scan_.client.deliver_ready();

        std::vector<PointResult> points;
        for (PointResult& point : std::exchange(answered_, {})) {
            scan_.state.note_submitted(point.point_index, point.cost_usd);
            // A request that quitting cut off has not failed: the service will carry it out, and charge for
            // it.
            if (point.transient && run_.quitting.stop_requested()) continue;
            scan_.state.note(point);
            points.push_back(std::move(point));
        }
        if (points.empty()) return true;

        scan_.record_spend();
        run_.process_points(std::move(points));
        if (!abort_reason_ && !run_.is_cancelled()) abort_if_hopeless();
        return true;
    }

    void abort_if_hopeless() {
        const auto& outcomes = scan_.state.first_outcomes();
        if (outcomes.size() < opening_outcomes || !outcomes[0]) return;
        if (!std::ranges::all_of(outcomes, [&](const auto& error) { return error == outcomes[0]; })) return;

        print_diagnostic("[DataForSEO] Aborting {} after the first {} points all failed identically: {}",
                         run_.job.scan_id, opening_outcomes, *outcomes[0]);
        abort_reason_ = fmt::format("DataForSEO scan aborted: first {} points all failed identically: {}",
                                    opening_outcomes, *outcomes[0]);
    }

    ApiScan& scan_;
    ScanRun& run_;
    size_t launched_ = 0;
    std::vector<PointResult> answered_;
    std::optional<std::string> abort_reason_;
};

}  // namespace

Result<> run_dataforseo_live(ApiScan& scan) {
    return LiveScan(scan).run();
}

}  // namespace korvalune::dataforseo
