/*
 * Fetches a page hop by hop under one deadline. Each address is first checked into a
 * `CheckedTarget`, then asked once over a connection pinned to the addresses that passed, and the
 * destination of a redirect goes through the same check before it is followed. Failures of the
 * guard, the transport and the redirects come back as collector errors, whose kind callers use to
 * choose what to do next.
 */
#include "reports/collectors/website/fetch.h"

#include "base/json.h"
#include "base/product.h"
#include "base/text.h"
#include "net/http_client.h"

namespace korvalune {
namespace {

using enum CollectorError::Kind;

Collected<HttpResponse> fetch_hop(const CheckedTarget& target, Deadline deadline, const FetchLimits& limits,
                                  const std::stop_token& stop) {
    if (has_passed(deadline))
        return fail_as(FetchFailed, "{} budget exhausted", limits.is_probe ? "probe" : "fetch");
    // The body is read only on success, so a long page sent along with a redirect or an error
    // cannot run into the cap.
    HttpResult answer = get_checked(target, deadline, ReadBody::OnSuccess, limits.cap, stop);
    if (answer) return std::move(*answer);

    const HttpError& error = answer.error();
    if (error.kind == HttpError::Kind::BodyTooLarge) return fail_as(BodyTooLarge, "{}", limits.cap);
    // A site that never answers has timed out as much as one that trickles, whichever part of it ran out.
    if (error.kind == HttpError::Kind::TimedOut) {
        // A status means that the head had arrived when time ran out, so it was the body that took
        // too long.
        if (limits.is_probe && error.status)
            return fail_as(TimedOut, "body read exceeded the remaining probe budget");
        return fail_as(TimedOut, "{}", error.message);
    }
    return fail_as(FetchFailed, "{}", error.message);
}

Collected<Url> redirect_target(const HttpResponse& response, const Url& from) {
    const std::optional<std::string> location = response.location();
    if (!location) return fail_as(FetchFailed, "redirect without Location header from {}", from.text());
    Result<Url> next = from.join(*location);
    if (!next) {
        // The site chose this text: a password in it is left out, and the JSON quoting escapes
        // line breaks and other control characters before it enters a message.
        return fail_as(FetchFailed, "invalid Location {}: {}", Json(without_password(*location)).dump(),
                       next.error());
    }
    return std::move(*next);
}

// `TargetBlocked` must stay a kind of its own, because `browser_may_read_instead` keeps the
// browser away from such an address. The switch has no default, so a compiler can warn of a kind
// it does not handle.
CollectorError::Kind collector_kind(TargetError::Kind kind) {
    switch (kind) {
        case TargetError::Kind::InvalidInput:
            return InvalidInput;
        case TargetError::Kind::Blocked:
            return TargetBlocked;
        case TargetError::Kind::LookupTimedOut:
            return TimedOut;
        case TargetError::Kind::LookupFailed:
            break;
    }
    return FetchFailed;
}

}  // namespace

Collected<CheckedTarget> validate_target_url_bounded(std::string_view url, Deadline deadline,
                                                     const std::stop_token& stop) {
    Result<CheckedTarget, TargetError> target = check_target(url, deadline, stop);
    if (!target) return fail_as(collector_kind(target.error().kind), "{}", target.error().message);
    return std::move(*target);
}

HttpResult get_checked(const CheckedTarget& target, Deadline deadline, ReadBody read_body, size_t cap,
                       const std::stop_token& stop) {
    // A new client has no open connection, which could lead to an address from an earlier look-up.
    return HttpClient().send({.url = target.url.text(),
                              .timeout = time_left(deadline),
                              .headers = {{"User-Agent", product_user_agent()}},
                              .read_body = read_body,
                              .max_body_bytes = cap,
                              .pinned_addresses = target.addresses},
                             stop);
}

Collected<FetchedPage> fetch_following_redirects_bounded(std::string_view url, const FetchLimits& limits,
                                                         const std::stop_token& stop) {
    // Set before the first look-up, so that it counts against the budget too. No hop gets fresh
    // time.
    const Deadline deadline = deadline_in(limits.budget);
    CheckedTarget target = TRY(validate_target_url_bounded(url, deadline, stop));
    std::chrono::duration<double, std::milli> response_time{};
    for (int redirects = 0;; ++redirects) {
        const HttpResponse response = TRY(fetch_hop(target, deadline, limits, stop));
        // Added before the status is examined, so redirects count: a redirect after 120 ms and a
        // page after 80 ms give 200 ms.
        response_time += response.time_to_head;
        if (response.is_success()) {
            // The size is that of the body before repair, which can change the length of the text.
            return FetchedPage{target.url, repair_utf8(response.body), response.body.size(), response_time,
                               find_header(response.headers, "content-type")};
        }
        if (!response.is_redirect()) return fail_as(UnexpectedStatus, "{}", response.status);
        // With a limit of 3, up to four requests are sent; if the fourth answer is a redirect too,
        // the fetch fails here without looking at its destination.
        if (redirects == max_redirects) return fail_as(TooManyRedirects, "{}", max_redirects);
        const Url next = TRY(redirect_target(response, target.url));
        // A public site may redirect to a private address, so passing the guard once says nothing
        // about the next hop.
        target = TRY(validate_target_url_bounded(next.text(), deadline, stop));
    }
}

}  // namespace korvalune
