#pragma once

#include <QString>
#include <string_view>

#include "base/files.h"

namespace korvalune::shell {

inline QString to_qt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString path_to_qt(const fs::path& path) {
    return to_qt(path.native());
}

}  // namespace korvalune::shell
