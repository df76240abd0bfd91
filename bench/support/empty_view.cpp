// The yardstick for start-up time and memory: the shell's window and web view, with no core behind them and
// one character on the page, so that there is a first paint.

#include <brotli/encode.h>

#include "shell/application.h"
#include "shell/bridge/bridge.h"
#include "shell/page/web_engine.h"
#include "shell/page/web_view.h"
#include "shell/window.h"

namespace {

std::string compress(std::string_view text) {
    size_t size = BrotliEncoderMaxCompressedSize(text.size());
    std::string compressed(size, '\0');
    BrotliEncoderCompress(BROTLI_MIN_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()), &size,
                          reinterpret_cast<uint8_t*>(compressed.data()));
    return compressed.substr(0, size);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvalune;
    const std::string page = compress("<!doctype html><head></head><body>.</body>");
    const EmbeddedFile files[] = {{"index.html", page}};

    shell::prepare_web_engine();
    const shell::Application application(argc, argv);
    shell::Window window;
    shell::WebView view({files}, QUrl(), [](const QUrl&) {});
    const shell::Bridge bridge(*view.page(), Json::object(), [](const shell::Bridge::Call&) {});
    window.set_content(view);
    view.load_front_end();
    window.fit_and_show_main_window(false);
    return shell::Application::exec();
}
