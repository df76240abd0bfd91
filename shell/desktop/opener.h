#pragma once

#include "platform/desktop.h"

namespace korvalune::shell {

/// Hands a web, mail or telephone address to the default application, and refuses any other kind.
Result<> open_url(const std::string& url);

class SystemOpener final : public Opener {
public:
    Result<> open_folder(const fs::path& folder) override;
    /// Without a file manager that can select it, opens the file's folder.
    Result<> reveal(const fs::path& file) override;
};

}  // namespace korvalune::shell
