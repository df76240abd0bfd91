#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>

#include "credentials/secret_store.h"

class QString;

namespace QKeychain {
class Job;
}

namespace korvalune::shell {

/// Secrets in the system's keychain, under the product's name; never in a file. The work is done on the main
/// thread, so call from any other.
class KeyringSecretStore final : public SecretStore {
public:
    explicit KeyringSecretStore(std::stop_token quitting) : quitting_(std::move(quitting)) {}

    Result<std::optional<std::string>> get(const std::string& account) override;
    Result<> set(const std::string& account, const std::string& secret) override;
    Result<> remove(const std::string& account) override;

private:
    /// Answers what a reading job found.
    Result<std::optional<std::string>> run(const std::string& account,
                                           std::function<QKeychain::Job*(const QString& service)> make_job);

    std::stop_token quitting_;
    /// Set while a job that ran out of time is still unanswered. Shared with the jobs, which may outlive us.
    std::shared_ptr<std::atomic<bool>> is_stuck_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace korvalune::shell
