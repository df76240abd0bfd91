#pragma once

#include "base/files.h"

namespace korvalune {

/// Where things are on this system, for this user. All are absolute; they need not exist.
struct Folders {
    fs::path data;    ///< Ours: the database, logs and report files.
    fs::path config;  ///< Ours: the window's state.
    fs::path home;
    fs::path program_settings;  ///< Where desktop programs keep their settings: the assistants' among them.
    fs::path downloads;
    fs::path desktop;
    fs::path documents;
    fs::path temporary;
};

}  // namespace korvalune
