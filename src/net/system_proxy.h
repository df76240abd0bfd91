#pragma once

#include "net/url.h"

namespace korvalune {

/// The proxy that the system's settings name for a URL, in curl's notation. With none, curl follows the
/// usual environment variables.
std::optional<std::string> system_proxy_for(const Url& url);

}  // namespace korvalune
