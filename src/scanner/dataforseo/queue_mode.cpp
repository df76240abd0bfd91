/*
 * Runs a scan through the service's task queue: it posts all points in chunks, then sleeps, polls
 * the ready list and fetches what is listed until no task is pending, the scan should stop or the
 * deadline passes. The pending map drives this: a task enters it when its post is acknowledged and
 * leaves it with a final answer or at the deadline. Callbacks run while a fetch waits for
 * deliveries, and change the same map and progress time that the polling code reads.
 */
#include <algorithm>

#include "base/log.h"
#include "scanner/dataforseo/acknowledgements.h"
#include "scanner/dataforseo/modes.h"

namespace korvalune::dataforseo {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Priority scans get a quarter of the standard time limit, and a fifth of the stall time before
// tasks are asked for directly.
struct QueueRules {
    int32_t priority;
    seconds time_limit;
    /// After so long without a finished task, the ready list is no longer relied on.
    seconds stalled_after;
};

constexpr QueueRules standard_rules{1, 3600s, 600s};
constexpr QueueRules priority_rules{2, 900s, 120s};
constexpr seconds poll_interval = 5s;
constexpr seconds probe_interval = 30s;
constexpr int max_poll_failures = 3;
constexpr size_t max_fetches_in_flight = 8;

/// From task id to point index.
using Tasks = std::map<std::string, size_t>;

enum class FetchReason { ListedAsReady, Probe };

class QueueScan {
public:
    explicit QueueScan(ApiScan& scan)
        : scan_(scan),
          run_(scan.run),
          rules_(scan.mode == ApiMode::Standard ? standard_rules : priority_rules) {}

    Result<> run() {
        TRY(submit());
        // The clocks start after submission, so time spent posting does not count towards the
        // deadline or as a stall.
        last_progress_ = last_probe_ = now();
        deadline_ = now() + rules_.time_limit;

        while (!pending_.empty() && !run_.should_stop()) {
            // Checked before each sleep, so a poll that used up the time is followed by the
            // timeout at once. If the sleep returns false, no poll is made and the loop conditions
            // are tested again.
            if (now() >= deadline_) {
                time_out_pending();
            } else if (run_.services.clock.sleep_for(poll_interval, run_.quitting)) {
                TRY(poll());
            }
        }
        return {};
    }

private:
    Deadline now() const { return run_.services.clock.monotonic_now(); }
    // Rounds up, so that 0.4 ms left counts as 1 ms, and a result of zero or less means that the
    // deadline has really come.
    milliseconds time_left() const { return std::chrono::ceil<milliseconds>(deadline_ - now()); }

    void settle(PointResult point) {
        scan_.state.note(point);
        run_.process_point(std::move(point));
    }

    std::vector<SubmitAck> post_tasks() {
        print_diagnostic(
            "[DataForSEO] Submitting {} queue tasks at priority level {} for '{}' (business: '{}')",
            run_.points.size(), rules_.priority, run_.job.keyword, run_.job.project.business_name);
        std::vector<SubmitAck> fates;
        // Shared by all chunks, so that task ids are compared across the whole scan and not just
        // within one post.
        std::set<std::string> seen_ids;
        for (const auto& chunk : build_priority_requests(run_.points, run_.job.keyword, rules_.priority)) {
            if (run_.quitting.stop_requested()) break;
            // Chunks follow the order of the points, and each one adds its fates at the end, so
            // the count so far is the index of the chunk's first point: 100 for the second chunk
            // of a 250-point scan.
            const size_t first_point = fates.size();
            if (const auto acks = scan_.client.submit_priority_tasks(chunk)) {
                std::ranges::move(map_post_acks(first_point, chunk.size(), *acks, seen_ids),
                                  std::back_inserter(fates));
            } else {
                // A post that quitting cut off has not failed: the service will take the tasks, and charge.
                const double cost = run_.quitting.stop_requested() ? price_per_point(scan_.mode) : 0;
                // Every point of a failed post gets its own fate, which keeps the index of the
                // next chunk right.
                for (size_t offset = 0; offset < chunk.size(); ++offset) {
                    fates.push_back({first_point + offset, fail(acks.error()), cost});
                }
            }
        }
        return fates;
    }

    // Stores the spend before any failure is settled. Points that were neither accepted nor
    // charged are not counted as submitted.
    Result<> submit() {
        const std::vector<SubmitAck> fates = post_tasks();
        for (const SubmitAck& fate : fates) {
            if (fate.task_id) pending_.emplace(*fate.task_id, fate.point_index);
            if (fate.task_id || fate.cost_usd > 0)
                scan_.state.note_submitted(fate.point_index, fate.cost_usd);
        }
        scan_.record_spend();
        // Leaves before failures are settled, so that points whose post was cut off by quitting
        // are not reported as failed.
        if (run_.quitting.stop_requested()) return {};

        std::optional<std::string> first_failure;
        for (const SubmitAck& fate : fates) {
            if (fate.task_id) continue;
            const std::string failure =
                fmt::format("DataForSEO task submission failed: {}", fate.task_id.error());
            if (!first_failure) first_failure = failure;
            settle(failed_point(fate.point_index, failure));
        }
        // One accepted task is enough to go on. The fallback text below serves a scan that has no
        // fates at all, such as one without points.
        if (!pending_.empty() || run_.is_cancelled()) return {};
        return fail(first_failure.value_or("DataForSEO task submission failed"));
    }

    Result<> poll() {
        if (time_left() <= 0ms) return {};
        const auto ready_ids = scan_.client.poll_tasks_ready(time_left());
        if (!ready_ids) return count_poll_failure(ready_ids.error());
        poll_failures_ = 0;

        // A copy cut down to the listed ids. The ready list may name tasks that are not this
        // scan's, and these drop out because the filter starts from the pending tasks.
        Tasks ready = pending_;
        std::erase_if(ready, [&](const auto& task) { return !ready_ids->contains(task.first); });
        fetch(ready, FetchReason::ListedAsReady);
        probe_if_stalled();
        return {};
    }

    // A failure once time has run out is not counted, since the deadline itself can cause it; the
    // main loop then times out the pending tasks.
    Result<> count_poll_failure(const std::string& error) {
        if (time_left() <= 0ms) {
            print_diagnostic("[DataForSEO] tasks_ready poll exceeded the remaining deadline for {}",
                             run_.job.scan_id);
            return {};
        }
        // The count goes up inside this call, so the first failure prints as 1/3 and the test
        // below sees the new value.
        print_diagnostic("[DataForSEO] tasks_ready poll failed ({}/{}) consecutive for {}: {}",
                         ++poll_failures_, max_poll_failures, run_.job.scan_id, error);
        if (poll_failures_ < max_poll_failures || run_.should_stop()) return {};
        return fail("DataForSEO task polling failed {} times in a row: {}", poll_failures_, error);
    }

    void probe_if_stalled() {
        // Standard rules with the last answer at 100 s allow a probe from 700 s on, and the next
        // one no sooner than 30 s later. Whole seconds are rounded down, so 599.9 s is not yet a
        // stall.
        const auto stalled_for = std::chrono::floor<seconds>(now() - last_progress_);
        if (stalled_for < rules_.stalled_after || now() - last_probe_ < probe_interval) return;
        last_probe_ = now();
        print_diagnostic(
            "[DataForSEO] tasks_ready feed made no progress for {}s — directly probing {} pending task(s) for {}",
            stalled_for.count(), pending_.size(), run_.job.scan_id);
        // The copy is needed because answers erase from the pending map while the fetch is still
        // walking through its tasks.
        fetch(Tasks(pending_), FetchReason::Probe);
    }

    /// Tasks for which no time is left stay pending.
    void fetch(const Tasks& tasks, FetchReason reason) {
        auto next = tasks.begin();
        // Fills the free slots, waits for an answer, and fills again. It ends when nothing is in
        // flight, so no callback outlives the task map whose keys it refers to.
        do {
            for (; next != tasks.end() && scan_.client.in_flight() < max_fetches_in_flight; ++next) {
                const milliseconds limit = time_left();
                // Once the time is up, the remaining tasks are stepped over without a request,
                // while those already started are still waited for.
                if (limit <= 0ms) continue;
                const std::string& id = next->first;
                scan_.client.start_task_fetch(
                    id, {next->second, run_.job.project.business_name}, limit,
                    [this, &id, reason](PointResult point) { take_answer(id, std::move(point), reason); });
            }
        } while (scan_.client.deliver_next());
    }

    void take_answer(const std::string& task_id, PointResult point, FetchReason reason) {
        // A probe asks for tasks not known to be ready, so "still queued" is a normal reply to it.
        // The same reply for a task that was listed as ready is settled as a failure. Neither case
        // that returns here counts as progress.
        if (point.transient || (point.still_queued && reason == FetchReason::Probe)) {
            const bool was_cut_off = point.transient && time_left() <= 0ms;
            print_diagnostic(
                "[DataForSEO] task_get for task {} (point {}) left the task pending for a later poll: {}",
                task_id, point.point_index,
                was_cut_off ? "DataForSEO task_get exceeded the scan deadline"
                            : point.error.value_or("unknown"));
            return;
        }
        pending_.erase(task_id);
        last_progress_ = now();
        settle(std::move(point));
    }

    void time_out_pending() {
        print_diagnostic(
            "[DataForSEO] Hard deadline reached for {} with {} task(s) never ready — marking them timed out",
            run_.job.scan_id, pending_.size());
        // The map is emptied before the points are settled, which also ends the main loop.
        for (const auto& [task_id, point_index] : std::exchange(pending_, {})) {
            settle(failed_point(point_index, "DataForSEO task timeout"));
        }
    }

    ApiScan& scan_;
    ScanRun& run_;
    const QueueRules rules_;
    Tasks pending_;  ///< Accepted, and without a final answer.
    Deadline deadline_;
    Deadline last_progress_;
    Deadline last_probe_;
    int poll_failures_ = 0;
};

}  // namespace

Result<> run_dataforseo_queue(ApiScan& scan) {
    return QueueScan(scan).run();
}

}  // namespace korvalune::dataforseo
