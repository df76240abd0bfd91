/*
 * Gets a path from a file dialog that is shown on the main thread. Both public methods go through
 * pick, which hands ask_main_thread a function that shows the dialog and takes the user's choice
 * back from it.
 */
#include "shell/desktop/dialogs.h"

#include "base/text.h"
#include "shell/desktop/main_thread.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

using Choice = std::optional<fs::path>;

}  // namespace

Result<Choice> FileDialogs::pick_file(const std::string& filter_name,
                                      const std::vector<std::string>& extensions) {
    // With the name "Images" and the extensions png and jpg, the filter reads "Images (*.png
    // *.jpg)".
    return pick(QFileDialog::ExistingFile,
                to_qt(fmt::format("{} (*.{})", filter_name, join(extensions, " *."))));
}

Result<Choice> FileDialogs::pick_folder() {
    return pick(QFileDialog::Directory, {});
}

Result<Choice> FileDialogs::pick(QFileDialog::FileMode mode, const QString& filter) {
    const auto show_dialog = [window = &window_, mode, filter](const auto& answer) {
        auto* dialog = new QFileDialog(window, {}, QDir::homePath(), filter);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(mode);
        dialog->setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int outcome) {
            const bool has_chosen = outcome == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
            answer(has_chosen ? Choice(dialog->selectedFiles().first().toStdString()) : std::nullopt);
        });
        // This returns at once; the answer comes later, through the finished signal.
        dialog->open();
    };
    const std::optional<Choice> choice = ask_main_thread<Choice>(show_dialog, quitting_);
    // An empty outer optional means that no answer came at all. A cancelled dialog is an answer,
    // one that holds no path.
    if (!choice) return fail("the dialog gave no answer");
    return *choice;
}

}  // namespace korvalune::shell
