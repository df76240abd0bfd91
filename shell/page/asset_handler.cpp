#include "shell/page/asset_handler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <brotli/decode.h>

#include "base/log.h"
#include "shell/config.h"

namespace korvalune::shell {
namespace {

// The fonts are embedded, so no font host is named, and the basemap's host is the only one outside the
// program that the page may reach. The bridge is injected outside the policy's reach and needs neither a
// digest nor a nonce.
constexpr char policy_pattern[] =
    "default-src 'self' data: blob: asset:; "
    "connect-src 'self' data: blob: asset: %1; "
    "img-src 'self' data: blob: asset: %1; "
    "font-src 'self' data:; "
    "script-src 'self'; "
    "style-src 'self' 'unsafe-inline'; "
    "worker-src 'self' blob:";

constexpr std::array<std::pair<std::string_view, const char*>, 9> content_types{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".ico", "image/x-icon"},
    {".svg", "image/svg+xml"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
}};

const char* content_type(std::string_view path) {
    for (const auto& [extension, type] : content_types) {
        if (path.ends_with(extension)) return type;
    }
    return "application/octet-stream";
}

struct Asset {
    std::string name;
    std::string_view brotli;
};

Asset find_with_fallback(EmbeddedFiles assets, const std::string& path) {
    for (const std::string& name : {path, path + ".html", path + "/index.html"}) {
        if (const auto bytes = assets.find(name)) return {name, *bytes};
        log_debug("Asset `{}` not found", name);
    }
    log_debug("Asset `{}` not found; fallback to index.html", path);
    return {"index.html", assets.at("index.html")};
}

std::optional<QByteArray> decompress(std::string_view brotli) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    const auto* input = reinterpret_cast<const uint8_t*>(brotli.data());
    size_t input_left = brotli.size();
    QByteArray bytes;
    for (;;) {
        size_t size = 0;
        const auto state =
            BrotliDecoderDecompressStream(decoder.get(), &input_left, &input, &size, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            size = 0;
            const uint8_t* output = BrotliDecoderTakeOutput(decoder.get(), &size);
            bytes.append(reinterpret_cast<const char*>(output), static_cast<qsizetype>(size));
        }
        if (state == BROTLI_DECODER_RESULT_SUCCESS) return bytes;
        if (state != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
    }
}

// The web engine sends no response headers for a custom scheme, so the policy travels in the page, ahead of
// everything that it governs. A page with no place for it is not served.
std::optional<QByteArray> with_policy(QByteArray page, const QByteArray& policy_element) {
    const QByteArrayView head = "<head>";
    const qsizetype start = page.indexOf(head);
    if (start < 0) return std::nullopt;
    return page.insert(start + head.size(), policy_element);
}

}  // namespace

AssetHandler::AssetHandler(EmbeddedFiles assets, const QUrl& tiles_url) : assets_(assets) {
    const QUrl origin = tiles_url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                           QUrl::RemoveFragment);
    const QString policy = QString(policy_pattern).arg(origin.toString(QUrl::FullyEncoded));
    policy_element_ = QString(R"(<meta http-equiv="Content-Security-Policy" content="%1">)")
                          .arg(policy.toHtmlEscaped())
                          .toUtf8();
}

void AssetHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != QUrl(config::page_url).host()) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);

    const Asset asset = find_with_fallback(assets_, url.path().mid(1).toStdString());
    auto bytes = decompress(asset.brotli);
    if (bytes && asset.name.ends_with(".html")) bytes = with_policy(*bytes, policy_element_);
    if (!bytes) return job->fail(QWebEngineUrlRequestJob::RequestFailed);

    auto* body = new QBuffer(job);
    body->setData(*bytes);
    job->reply(content_type(asset.name), body);
}

}  // namespace korvalune::shell
