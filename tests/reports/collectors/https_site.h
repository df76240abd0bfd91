#pragma once

#include <map>

#include "base/child_process.h"
#include "support/mounted_file.h"

namespace korvalune::test {

/// OpenSSL's own HTTPS server, with a certificate for a host and its "www." sibling that the system trusts
/// for as long as this object lives.
class HttpsSite {
public:
    /// For each file name the whole HTTP answer, head and all.
    using Answers = std::map<std::string, std::string>;

    /// Starts a server on port 443 of each address.
    HttpsSite(const std::string& host, const std::map<std::string, Answers>& answers_by_address);

private:
    std::optional<MountedFile> trusted_;
    std::vector<ChildProcess> servers_;
};

}  // namespace korvalune::test
