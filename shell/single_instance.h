#pragma once

#include <QFile>
#include <QLocalServer>
#include <functional>
#include <memory>

#include "base/files.h"
#include "base/result.h"

namespace korvalune::shell {

/// The claim to be the one running program of a data folder. It ends with the process, however that ends.
/// Main thread only.
class SingleInstance {
public:
    /// Claims the folder, which must exist. When another process holds it, asks that one to show its window
    /// and answers null; fails when it can do neither.
    static Result<std::unique_ptr<SingleInstance>> claim(const fs::path& data_dir);

    void on_second_launch(std::function<void()> handler);
    /// For quitting: a launch from now on waits for the claim, and then runs in this one's place.
    void stop_answering() { server_.close(); }

private:
    QFile lock_;
    QLocalServer server_;
};

}  // namespace korvalune::shell
