/*
 * Reads, writes and deletes secrets through QtKeychain jobs. The three public methods differ in
 * the job they make; run has it started on the main thread and returns its answer. A job that
 * exceeds the time limit sets a flag shared between calls, and while that is set, further calls
 * fail at once.
 */
#include "shell/desktop/keychain.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include "base/product.h"
#include "shell/desktop/main_thread.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

using Outcome = Result<std::optional<std::string>>;

// Long enough to type the password of a locked keyring, which may otherwise wait for ever.
constexpr std::chrono::seconds answer_limit{30};
constexpr char no_answer[] = "The system keychain does not answer. If it is locked, unlock it and try again.";

Outcome outcome_of(const QKeychain::Job& job) {
    // Not an error: get answers that there is no secret, and removing an absent one succeeds.
    if (job.error() == QKeychain::EntryNotFound) return std::nullopt;
    if (job.error() != QKeychain::NoError) {
        return fail("The system keychain is not available: {}", job.errorString().toStdString());
    }
    // Only a reading job carries a secret. Writing and deleting jobs answer with nothing, and set
    // and remove look only at whether they failed.
    const auto* reading = qobject_cast<const QKeychain::ReadPasswordJob*>(&job);
    if (!reading) return std::nullopt;
    return reading->textData().toStdString();
}

}  // namespace

Outcome KeyringSecretStore::get(const std::string& account) {
    return run(account, [](const QString& service) { return new QKeychain::ReadPasswordJob(service); });
}

Result<> KeyringSecretStore::set(const std::string& account, const std::string& secret) {
    TRY(run(account, [secret](const QString& service) {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setTextData(to_qt(secret));
        return job;
    }));
    return {};
}

Result<> KeyringSecretStore::remove(const std::string& account) {
    TRY(run(account, [](const QString& service) { return new QKeychain::DeletePasswordJob(service); }));
    return {};
}

Outcome KeyringSecretStore::run(const std::string& account,
                                std::function<QKeychain::Job*(const QString&)> make_job) {
    // Jobs run one after another, so a new one would only wait behind the stuck one.
    if (*is_stuck_) return fail(no_answer);

    // Captures copies, since the job may finish after run has returned.
    const auto start_job = [account, make_job, is_stuck = is_stuck_](const auto& answer) {
        QKeychain::Job* job = make_job(to_qt(product_name));
        job->setKey(to_qt(account));
        // With the job as its context, the timer is dropped when the job is deleted, so it cannot
        // fire for one that is gone.
        QTimer::singleShot(answer_limit, job, [is_stuck, answer] {
            *is_stuck = true;
            answer(fail(no_answer));
        });
        // A job that finishes after its time limit still clears the flag, so later calls are tried
        // again.
        QObject::connect(job, &QKeychain::Job::finished, [job, is_stuck, answer] {
            *is_stuck = false;
            answer(outcome_of(*job));
        });
        job->start();  // The job deletes itself when it has finished.
    };
    return ask_main_thread<Outcome>(start_job, quitting_).value_or(fail("Korvalune is quitting"));
}

}  // namespace korvalune::shell
