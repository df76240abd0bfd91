#include "net/txt_lookup.h"

#include <optional>

#include <ares.h>
#include <arpa/nameser.h>
#include <poll.h>

#include "base/text.h"

namespace korvalune {
namespace {

/// How long a wait lasts before time-outs and the stop request are looked at again.
constexpr int poll_interval_ms = 50;

TxtOutcome read_answer(int status, const unsigned char* answer, int size) {
    ares_txt_ext* chunks = nullptr;
    if (status == ARES_SUCCESS) status = ares_parse_txt_reply_ext(answer, size, &chunks);
    const std::unique_ptr<void, decltype(&ares_free_data)> owner(chunks, ares_free_data);
    if (status != ARES_SUCCESS && status != ARES_ENOTFOUND && status != ARES_ENODATA) {
        return fail(ares_strerror(status));
    }

    std::vector<std::string> records;
    for (const ares_txt_ext* chunk = chunks; chunk != nullptr; chunk = chunk->next) {
        if (chunk->record_start != 0 || records.empty()) records.emplace_back();
        records.back().append(reinterpret_cast<const char*>(chunk->txt), chunk->length);
    }
    std::erase_if(records, [](const std::string& record) { return !is_valid_utf8(record); });
    return records;
}

class SystemTxtLookup final : public TxtLookup {
public:
    explicit SystemTxtLookup(ares_channel channel) : channel_(channel, ares_destroy) {}

    TxtOutcome txt(const std::string& name, const std::stop_token& stop) override {
        using Answer = std::optional<TxtOutcome>;
        const auto on_answer = [](void* answer, int status, int, unsigned char* bytes, int size) {
            *static_cast<Answer*>(answer) = read_answer(status, bytes, size);
        };
        Answer answer;
        // The name as it stands. With the search list, a local domain could answer for a stranger's, and
        // the common line "search ." makes every missing name an error.
        ares_query(channel_.get(), name.c_str(), ns_c_in, ns_t_txt, on_answer, &answer);
        while (!answer) {
            stop.stop_requested() ? ares_cancel(channel_.get()) : serve_sockets();
        }
        return std::move(*answer);
    }

private:
    void serve_sockets() {
        ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
        const auto wanted = static_cast<unsigned>(ares_getsock(channel_.get(), sockets, ARES_GETSOCK_MAXNUM));
        std::vector<pollfd> watched;
        for (int index = 0; index < ARES_GETSOCK_MAXNUM; ++index) {
            const int events = (wanted >> index & 1 ? POLLIN : 0) |
                               (wanted >> (index + ARES_GETSOCK_MAXNUM) & 1 ? POLLOUT : 0);
            if (events != 0) watched.push_back({sockets[index], static_cast<short>(events), 0});
        }
        ::poll(watched.data(), watched.size(), poll_interval_ms);
        for (const pollfd& socket : watched) {
            ares_process_fd(channel_.get(), socket.revents & ~POLLOUT ? socket.fd : ARES_SOCKET_BAD,
                            socket.revents & POLLOUT ? socket.fd : ARES_SOCKET_BAD);
        }
        // Without a socket this only retries, or ends, what has timed out.
        ares_process_fd(channel_.get(), ARES_SOCKET_BAD, ARES_SOCKET_BAD);
    }

    std::unique_ptr<std::remove_pointer_t<ares_channel>, decltype(&ares_destroy)> channel_;
};

}  // namespace

Result<std::unique_ptr<TxtLookup>> system_txt_lookup() {
    static const int library_status = ares_library_init(ARES_LIB_INIT_ALL);
    // The library's own four tries, each twice as long as the last, wait 75 seconds for a silent server.
    ares_options options{.tries = 2};
    ares_channel channel = nullptr;
    const int status = library_status == ARES_SUCCESS ? ares_init_options(&channel, &options, ARES_OPT_TRIES)
                                                      : library_status;
    if (status != ARES_SUCCESS) return fail(ares_strerror(status));
    return std::make_unique<SystemTxtLookup>(channel);
}

}  // namespace korvalune
