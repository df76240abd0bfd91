#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "base/result.h"

namespace korvalune {

/// The text of each TXT record of a name, less those that are not UTF-8. The list is empty when the name has
/// none or does not exist; the error says why there is no answer either way.
using TxtOutcome = Result<std::vector<std::string>>;

class TxtLookup {
public:
    virtual ~TxtLookup() = default;

    /// Blocks until there is an answer, the resolver gives up, or a stop is requested.
    virtual TxtOutcome txt(const std::string& name, const std::stop_token& stop) = 0;
};

/// A resolver on the system's DNS settings as they are now. For one thread at a time.
Result<std::unique_ptr<TxtLookup>> system_txt_lookup();

}  // namespace korvalune
