#pragma once

#include "shell/desktop/system.h"

namespace korvalune::shell {

/// Launch at login, by way of the system's login item file.
class LoginItemAutostart final : public Autostart {
public:
    explicit LoginItemAutostart(const Folders& folders) : item_(system::login_item(folders)) {}

    Result<bool> is_enabled() override;
    Result<> set_enabled(bool enabled) override;

private:
    system::LoginItem item_;
};

}  // namespace korvalune::shell
