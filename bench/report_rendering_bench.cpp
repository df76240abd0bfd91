// A report's rendering, against Chromium starting and printing the same HTML by itself.

#include "base/base64.h"
#include "base/child_process.h"
#include "base/random.h"
#include "bench/support/figures.h"
#include "browser/chrome_path.h"
#include "browser/print_browser.h"
#include "reports/render/offline_page.h"
#include "reports/render/print.h"
#include "support/results.h"
#include "support/sample_render_input.h"

namespace korvalune {
namespace {

using test::must;

// Each round of the yardstick starts a new Chromium, which makes rounds slow.
constexpr int rounds = 3;
const RenderOptions leave_behind{.leave_behind = true};

/// A tangle of streets, which makes a file about as large as a real map or screenshot.
constexpr std::string_view draw_picture = R"js((type) => {
  const canvas = Object.assign(document.createElement("canvas"), { width: 1200, height: 900 });
  const pen = canvas.getContext("2d");
  pen.fillRect(0, 0, 1200, 900);
  pen.strokeStyle = "gray";
  for (let street = 0; street < 60; street++) pen.lineTo(Math.random() * 1200, Math.random() * 900);
  pen.stroke();
  return canvas.toDataURL(type).split(",")[1];
})js";

// Runs once, before anything is timed, so the drawing is in none of the figures.
RenderInput report_with_pictures() {
    BrowserManager browser = must(BrowserManager::launch(print_role, std::nullopt, {}));
    Page page = must(browser.new_page());
    const auto picture = [&](const char* type) {
        // The script returns the part of the data URL after the comma, which is base64, and
        // decoding it gives the bytes of the image file.
        return must(decode_base64(must(page.apply(draw_picture, type)).as_text().value()));
    };
    RenderInput input = test::complete_render_input();
    // Each call draws its own random lines, so the four pictures differ even where their type is
    // the same.
    input.assets = {picture("image/png"), picture("image/png"), picture("image/jpeg"), picture("image/jpeg")};
    return input;
}

// Does the whole work from input to PDF: it renders the HTML, settles its sheets and prints the
// settled HTML, not the first one, in the same browser.
void print_leave_behind(const RenderInput& input) {
    const std::string html = must(render_report_with(input, leave_behind));
    // TRY returns a failure from the lambda, which is why it has a Result type; the outer must
    // then receives it.
    must(with_print_browser(std::nullopt, {}, {}, [&](BrowserManager& browser) -> Result<> {
        const SettledSheets settled = TRY(settle_sheets(browser, input, leave_behind, html));
        TRY(print_pdf(browser, settled.html));
        return {};
    }));
}

// Every run has a new folder and so an empty profile, which makes each one a first start.
void print_with_chromium_alone(std::string_view html) {
    const TemporaryPath folder(fs::temp_directory_path() / new_uuid());
    const fs::path page = folder.path() / "report.html";
    const fs::path pdf = folder.path() / "report.pdf";
    must(create_folder(folder.path()));
    must(write_file(page, html));
    // A profile of its own keeps this process from handing the page to a Chromium that is already
    // running.
    const Launch chromium{must(choose_chrome(std::nullopt)),
                          {"--headless", "--no-sandbox", "--no-first-run", "--no-pdf-header-footer",
                           "--user-data-dir=" + (folder.path() / "profile").string(),
                           "--print-to-pdf=" + pdf.string(), file_url(page)}};
    must(ChildProcess::start(chromium)).wait_until(deadline_in(std::chrono::minutes(2)));
    // Reading the PDF back is the check that Chromium wrote one.
    must(read_file(pdf));
}

}  // namespace
}  // namespace korvalune

int main() {
    using namespace korvalune;
    const RenderInput input = report_with_pictures();
    // Rendered outside the timed function, so that the yardstick pays for starting and printing
    // only.
    const std::string html = must(render_report_with(input, leave_behind));
    const auto chromium_alone = [&] { print_with_chromium_alone(html); };

    bench::report_at_most("fitted leave-behind PDF / Chromium alone",
                          bench::time_ratio([&] { print_leave_behind(input); }, chromium_alone, rounds), 1.5);
    // No browser is needed here, hence the low bound: if Chromium alone takes 2 seconds, the
    // rendering may take 0.2.
    bench::report_at_most(
        "full report HTML / Chromium alone",
        bench::time_ratio([&] { must(render_report_with(input, {})); }, chromium_alone, rounds), 0.1);
}
