#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace korvalune {

struct EmbeddedFile {
    std::string_view name;  ///< Relative to the embedded folder, with forward slashes.
    std::string_view bytes;
};

/// A folder compiled into the program by `korvalune_embed`. Its bytes live as long as the program.
struct EmbeddedFiles {
    std::span<const EmbeddedFile> files;

    std::optional<std::string_view> find(std::string_view name) const {
        for (const auto& file : files) {
            if (file.name == name) return file.bytes;
        }
        return std::nullopt;
    }

    /// For names fixed in the code: a missing one is a programming error, and throws.
    std::string_view at(std::string_view name) const { return find(name).value(); }
};

}  // namespace korvalune
