#pragma once

#include <cstdint>
#include <system_error>

#include "base/file_descriptor.h"
#include "base/result.h"

namespace korvalune::mcp {

/// A TCP socket that listens on 127.0.0.1 only.
struct Listener {
    FileDescriptor socket;
    uint16_t port = 0;  ///< Read back from the socket, so never 0.

    static Result<Listener, std::error_code> bind(uint16_t port);

    /// A waiting connection, which never blocks and is not inherited; nothing when there is none.
    FileDescriptor accept() const;
};

}  // namespace korvalune::mcp
