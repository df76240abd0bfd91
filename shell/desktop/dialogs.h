/*
 * Offers file and folder picking through one private method, which is given a different mode and
 * filter for each.
 */
#pragma once

#include <QFileDialog>
#include <stop_token>

#include "platform/desktop.h"

namespace korvalune::shell {

/// The system's file dialogs, over the window.
class FileDialogs final : public Dialogs {
public:
    FileDialogs(QWidget& window, std::stop_token quitting)
        : window_(window), quitting_(std::move(quitting)) {}

    // An empty optional means that the user chose nothing, an error that the dialog gave no
    // answer.
    Result<std::optional<fs::path>> pick_file(const std::string& filter_name,
                                              const std::vector<std::string>& extensions) override;
    Result<std::optional<fs::path>> pick_folder() override;

private:
    Result<std::optional<fs::path>> pick(QFileDialog::FileMode mode, const QString& filter);

    // Must outlive this object, as dialogs are opened as its children.
    QWidget& window_;
    std::stop_token quitting_;
};

}  // namespace korvalune::shell
