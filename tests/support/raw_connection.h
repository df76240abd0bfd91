#pragma once

#include <cstdint>
#include <string>

#include "base/file_descriptor.h"

namespace korvalune::test {

/// A connection to a loopback port that sends exactly the bytes given, as no HTTP client would.
class RawConnection {
public:
    explicit RawConnection(uint16_t port);

    void send(std::string_view bytes);
    /// Tells the other side that no more is coming; answers can still be read.
    void finish_sending();
    /// All that has arrived once it contains `awaited`, or once the other side has closed.
    std::string read_until(std::string_view awaited);
    std::string read_to_end() { return read_until({"\0", 1}); }
    /// Whether the other side cut the connection: closed it while a request was still being sent, or reset
    /// it. A client may then lose the answer.
    bool was_cut() const { return was_cut_; }

private:
    FileDescriptor socket_;
    std::string received_;
    bool was_cut_ = false;
};

}  // namespace korvalune::test
