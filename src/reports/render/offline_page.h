#pragma once

#include <string>
#include <string_view>

#include "base/files.h"
#include "browser/browser_manager.h"

namespace korvalune {

/// A document open in a page that cannot reach the network, laid out as it prints. Destruction closes the
/// page and removes the file.
struct OfflinePage {
    TemporaryPath file;
    Page page;
};

/// Writes the document to a new file in `folder`, and waits until it has loaded, with its fonts and pictures
/// decoded. The page is in print media from the start, so what is measured in it is what it prints.
Result<OfflinePage> load_offline_page(BrowserManager& browser, const fs::path& folder, std::string_view html);

std::string file_url(const fs::path& path);

/// The same outcome, with a browser's error in the words of rendering.
template <class T>
Result<T> as_print_result(BrowserResult<T> result) {
    if (!result) return fail("report chrome print error: {}", result.error().message);
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

}  // namespace korvalune
