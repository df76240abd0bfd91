/*
 * Keeps secrets in a map behind one mutex, which the test's two switches take as well, so a test
 * can lock the store while other threads use it.
 */
#pragma once

#include <map>
#include <mutex>

#include "credentials/secret_store.h"

namespace korvalune::test {

/// Stands in for the keychain below the shell; the end-to-end tests use the real one.
class MemorySecretStore final : public SecretStore {
public:
    Result<std::optional<std::string>> get(const std::string& account) override {
        const std::scoped_lock lock(mutex_);
        // A locked store fails instead of answering nullopt, so that a caller can tell an
        // unreadable secret from an absent one.
        if (locked_) return fail("the keychain is locked");
        if (!secrets_.contains(account)) return std::nullopt;
        return secrets_.at(account);
    }

    Result<> set(const std::string& account, const std::string& secret) override {
        const std::scoped_lock lock(mutex_);
        // The refused account fails only here: it can still be read and removed.
        if (locked_ || account == refused_account_) return fail("the keychain is locked");
        secrets_[account] = secret;
        return {};
    }

    Result<> remove(const std::string& account) override {
        const std::scoped_lock lock(mutex_);
        if (locked_) return fail("the keychain is locked");
        // Removing an account that is not there succeeds too.
        secrets_.erase(account);
        return {};
    }

    void set_locked(bool locked) {
        const std::scoped_lock lock(mutex_);
        locked_ = locked;
    }

    void refuse_to_set(std::string account) {
        const std::scoped_lock lock(mutex_);
        refused_account_ = std::move(account);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
    bool locked_ = false;
    std::string refused_account_;
};

}  // namespace korvalune::test
