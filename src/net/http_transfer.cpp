/*
 * Turns one `HttpRequest` into curl options and curl's callbacks back into an `HttpResult`. The
 * constructor sets everything up; while curl runs, `take_header_line` collects the head and
 * `take_body` the body, either of which can end the transfer by answering false. curl then reports
 * a mere write error, so `finish` works out from the recorded flags what really happened.
 */
#include "net/http_transfer.h"

#include "base/text.h"
#include "net/system_proxy.h"
#include "net/url.h"

namespace korvalune {
namespace {

using Kind = HttpError::Kind;

/// A server could otherwise send header lines until memory runs out.
constexpr size_t max_header_count = 500;

Kind kind_of(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return Kind::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::TimedOut;
        case CURLE_ABORTED_BY_CALLBACK:
            return Kind::Stopped;
        default:
            return Kind::Other;
    }
}

void append(auto& list, const std::string& text) {
    // The list must be released first: the append returns the same head for a list that is not
    // empty, and `reset` would then free what it had just stored.
    list.reset(curl_slist_append(list.release(), text.c_str()));
}

std::string pin_entry(const Url& url, const std::vector<IpAddress>& addresses) {
    std::vector<std::string> texts;
    for (const IpAddress& address : addresses) {
        texts.push_back(address.is_v6() ? fmt::format("[{}]", address.text()) : address.text());
    }
    return fmt::format("{}:{}:{}", url.host(), url.port_or_default(), join(texts, ","));
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request) : request_(std::move(request)) {
    set_destination();
    set_content();
    // To curl, zero means no limit.
    curl_easy_setopt(handle(), CURLOPT_TIMEOUT_MS, std::max<long>(request_.timeout.count(), 1));
    // Keeps curl from using signals for time-outs, which does not go together with several
    // threads.
    curl_easy_setopt(handle(), CURLOPT_NOSIGNAL, 1L);
    // Without this, ending a request waits for its name look-up.
    curl_easy_setopt(handle(), CURLOPT_QUICK_EXIT, 1L);
    // Otherwise a proxy's reply to CONNECT would reach `take_header_line`, where its blank line
    // could pass for the end of the real head.
    curl_easy_setopt(handle(), CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle(), CURLOPT_ERRORBUFFER, error_text_);
    curl_easy_setopt(handle(), CURLOPT_HEADERFUNCTION, &receive<&HttpTransfer::take_header_line>);
    curl_easy_setopt(handle(), CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle(), CURLOPT_WRITEFUNCTION, &receive<&HttpTransfer::take_body>);
    curl_easy_setopt(handle(), CURLOPT_WRITEDATA, this);
}

void HttpTransfer::set_destination() {
    // Only our own reading of the URL reaches curl. Without one, curl fails the request.
    const Result<Url> url = Url::parse(request_.url);
    if (!url) return;
    // curl copies string options, so this temporary may go. Lists and the POST body are not copied
    // and must live in members.
    curl_easy_setopt(handle(), CURLOPT_URL, url->text().c_str());
    curl_easy_setopt(handle(), CURLOPT_PROTOCOLS_STR, "http,https");
    if (const std::optional<std::string> proxy = system_proxy_for(*url)) {
        curl_easy_setopt(handle(), CURLOPT_PROXY, proxy->c_str());
    }
    // A host that is itself an IP address needs no look-up, so there is nothing to pin.
    if (request_.pinned_addresses.empty() || url->ip_address()) return;
    append(pins_, pin_entry(*url, request_.pinned_addresses));
    curl_easy_setopt(handle(), CURLOPT_RESOLVE, pins_.get());
    // A connection kept from an earlier request may lead to an address that is not among the
    // pinned ones, so it must not be reused.
    curl_easy_setopt(handle(), CURLOPT_FRESH_CONNECT, 1L);
}

void HttpTransfer::set_content() {
    for (const auto& [name, value] : request_.headers) {
        append(headers_, name + ": " + value);
    }
    if (const auto& body = request_.json_body) {
        append(headers_, "Content-Type: application/json");
        // A header without a value removes curl's own. With "Expect: 100-continue" curl could hold
        // a larger body back while it waits for the server's consent.
        append(headers_, "Expect:");
        // The explicit size lets the body hold zero bytes, at which curl would otherwise stop.
        curl_easy_setopt(handle(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        // This also makes the request a POST. curl keeps the pointer, so `request_.json_body` must
        // not change while the handle is in use.
        curl_easy_setopt(handle(), CURLOPT_POSTFIELDS, body->data());
    }
    curl_easy_setopt(handle(), CURLOPT_HTTPHEADER, headers_.get());
    if (const auto& account = request_.basic_auth) {
        curl_easy_setopt(handle(), CURLOPT_USERNAME, account->login.c_str());
        curl_easy_setopt(handle(), CURLOPT_PASSWORD, account->password.c_str());
    }
}

bool HttpTransfer::take_header_line(std::string_view line) {
    // Trailers after a chunked body come through here too; they are accepted and dropped.
    if (has_head_) return true;
    // A status line may have a colon in its phrase, hence the second test. Only the first colon
    // splits, so a URL in a value stays whole.
    if (const size_t colon = line.find(':'); colon != line.npos && !line.starts_with("HTTP/")) {
        response_.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        return response_.headers.size() <= max_header_count;
    }
    // The status line gets this far and is passed over; only a blank line ends the head.
    if (!trim(line).empty()) return true;

    long status = 0;
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) {  // An interim answer; the real one follows.
        response_.headers.clear();
        return true;
    }
    has_head_ = true;
    response_.status = static_cast<int>(status);
    response_.time_to_head = std::chrono::steady_clock::now() - started_;
    // When the body is unwanted, false makes curl abort here, which `finish` counts as success.
    return wants_body();
}

bool HttpTransfer::take_body(std::string_view chunk) {
    // The subtraction cannot wrap, because a chunk is added only if it fits. With a limit of 10
    // and 8 bytes held, a chunk of 2 is taken and one of 3 ends the transfer.
    body_too_large_ = chunk.size() > request_.max_body_bytes - response_.body.size();
    if (!body_too_large_) response_.body += chunk;
    return !body_too_large_;
}

bool HttpTransfer::wants_body() const {
    return request_.read_body == ReadBody::Always ||
           (request_.read_body == ReadBody::OnSuccess && response_.is_success());
}

HttpResult HttpTransfer::finish(CURLcode code) {
    // Once the head is in, an unwanted body makes any code a success, even a stop or a time-out.
    // The response is moved out, so this may be called only once.
    if (has_head_ && (code == CURLE_OK || !wants_body())) return std::move(response_);

    HttpError error{kind_of(code), error_text_[0] != '\0' ? error_text_ : curl_easy_strerror(code)};
    if (has_head_) error.status = response_.status;
    // Tested first because curl knows this case only as a failed write.
    if (body_too_large_) {
        error.kind = Kind::BodyTooLarge;
        error.message = fmt::format("response body exceeded {} bytes", request_.max_body_bytes);
    } else if (error.kind == Kind::Stopped) {
        error.message = "the request was stopped";
    } else if (code == CURLE_OK) {
        // curl was content, but no blank line had ended a final head.
        error.message = "the connection closed before the answer was complete";
    }
    return fail_with(std::move(error));
}

}  // namespace korvalune
