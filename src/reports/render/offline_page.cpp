/*
 * Puts HTML into a temporary file and opens it in a browser page cut off from the network, ready
 * to be measured or printed. Each step returns early on failure, with the error worded for
 * rendering.
 */
#include "reports/render/offline_page.h"

#include "base/random.h"
#include "base/text.h"
#include "net/url.h"

namespace korvalune {
namespace {

/// Fonts can still be decoding after the load event, and pictures are decoded only once they are drawn.
constexpr std::string_view until_drawable = R"js((async () => {
  await document.fonts.ready;
  await Promise.all([...document.images].map((image) => image.decode().catch(() => {})));
  return true;
})())js";

}  // namespace

Result<OfflinePage> load_offline_page(BrowserManager& browser, const fs::path& folder,
                                      std::string_view html) {
    // Owns the path before anything is written, so a failure in any later step still removes the
    // file.
    TemporaryPath file(folder / fmt::format("tmp-print-{}.html", new_uuid()));
    TRY(explain(create_folder(folder), "report render io error: {}"));
    TRY(explain(write_file(file.path(), html), "report render io error: {}"));

    Page page = TRY(as_print_result(browser.new_confined_page(GuardedProxy::Reach::Nothing)));
    // Going offline and switching to print media come before navigation, so the document's first
    // load already happens under both.
    TRY(as_print_result(page.go_offline()));
    TRY(as_print_result(page.emulate_print_media()));
    TRY(as_print_result(page.navigate(file_url(file.path()))));
    TRY(as_print_result(page.evaluate(until_drawable)));
    return OfflinePage{std::move(file), std::move(page)};
}

std::string file_url(const fs::path& path) {
    const std::string text = replace_all(repair_utf8(path.string()), "\\", "/");
    const std::string encoded = replace_all(replace_all(percent_encode(text), "%2F", "/"), "%3A", ":");
    return (encoded.starts_with('/') ? "file://" : "file:///") + encoded;
}

}  // namespace korvalune
