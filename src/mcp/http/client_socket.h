#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "base/deadline.h"
#include "base/file_descriptor.h"

namespace korvalune::mcp {

/// One client's socket. Its own thread reads and writes; `send_keep_alive`, `end_with` and `interrupt` are
/// for the server's.
class ClientSocket {
public:
    enum class Arrival { Bytes, Nothing, Closed };

    ClientSocket(FileDescriptor socket, std::chrono::milliseconds send_limit)
        : socket_(std::move(socket)), send_limit_(send_limit) {}

    /// Waits for more bytes and appends them.
    Arrival receive(std::string& bytes, Deadline deadline);
    /// Also ends any keep-alives. A client that does not take the bytes in time is cut off.
    void send(std::string_view bytes);
    /// The same, but keep-alives go on afterwards.
    void send_between_keep_alives(std::string_view bytes);

    /// Whether the client has closed its side, or the connection is cut. Never waits, and takes nothing from
    /// what has arrived.
    bool has_hung_up() const;
    /// Whether bytes wait to be received. Never waits.
    bool has_arrivals() const;

    /// Until the next `send`, keep-alives write `filler`. `opening` goes out before whichever comes first.
    void defer(std::string opening, std::string filler);
    /// Sends the opening, if it has not gone yet, and the filler. Never waits.
    void send_keep_alive();

    /// Sends what goes at once of `bytes`, and ends our side. Never waits: for the server's thread, on a
    /// connection that has sent and received nothing yet.
    void end_with(std::string_view bytes);
    /// Ends our side, and discards what still arrives for a moment: closing with unread bytes would reset the
    /// connection, and the client might never see our answer.
    void close_gently();
    /// Makes every wait on this socket return.
    void interrupt();

private:
    bool wait_until_ready(short events, Deadline deadline);
    void send_locked(std::string_view bytes);

    const FileDescriptor socket_;
    const std::chrono::milliseconds send_limit_;
    std::mutex send_mutex_;
    std::string opening_;
    std::string filler_;
};

}  // namespace korvalune::mcp
