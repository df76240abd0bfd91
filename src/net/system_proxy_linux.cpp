#include "net/system_proxy.h"

namespace korvalune {

// Here the environment variables are the system's settings.
std::optional<std::string> system_proxy_for(const Url&) {
    return std::nullopt;
}

}  // namespace korvalune
