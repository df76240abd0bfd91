/*
 * Holds all that curl points into during one request: the request, the growing response, the
 * header and pin lists and the error buffer. `HttpClient` drives the handle and calls `finish`
 * once at the end.
 */
#pragma once

#include <memory>

#include <curl/curl.h>

#include "net/http.h"

namespace korvalune {

/// The inside of `HttpClient`: one request as a curl handle, and the answer that builds up.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpRequest request);
    // curl holds `this` and the address of `error_text_`, so the object must stay where it was
    // made.
    HttpTransfer(const HttpTransfer&) = delete;

    CURL* handle() const { return handle_.get(); }
    HttpResult finish(CURLcode code);

private:
    using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

    void set_destination();
    void set_content();
    /// These answer whether to go on.
    bool take_header_line(std::string_view line);
    bool take_body(std::string_view chunk);
    bool wants_body() const;

    // Adapts a member function to curl's plain callback. Returning 0 would not signal failure for
    // an empty chunk, hence the special error value.
    template <bool (HttpTransfer::*take)(std::string_view)>
    static size_t receive(char* bytes, size_t, size_t size, void* transfer) {
        return (static_cast<HttpTransfer*>(transfer)->*take)({bytes, size}) ? size : CURL_WRITEFUNC_ERROR;
    }

    HttpRequest request_;
    HttpResponse response_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool has_head_ = false;
    bool body_too_large_ = false;
    char error_text_[CURL_ERROR_SIZE] = "";
    TextList headers_{nullptr, curl_slist_free_all};
    TextList pins_{nullptr, curl_slist_free_all};
    // Declared last so that it is destroyed first, while the lists and the buffer it refers to
    // still exist.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_{curl_easy_init(), curl_easy_cleanup};
};

}  // namespace korvalune
