/*
 * Turns a website's speed figures into stored JSON and back, and words a transfer size for people.
 * A measurement is one of two kinds, and the JSON wraps its figures in an object whose single key
 * names the kind: read() chooses by that key what to build, and write() takes the key from the
 * kind held. The section's own record keeps the measurement beside the screenshots' file names.
 */
#include "reports/model/website_speed.h"

#include "base/text.h"

namespace korvalune {

// Units are decimal: 2,400,000 bytes give "2.4 MB" and 48,000 give "48 kB". Rounding shows just
// below the first limit, where 99,999 gives "100 kB" while 100,000 gives "0.1 MB".
std::string transfer_size_text(uint64_t bytes) {
    constexpr uint64_t kilobyte = 1'000;
    constexpr uint64_t tenth_of_a_megabyte = 100'000;
    if (bytes >= tenth_of_a_megabyte) return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1e6);
    if (bytes >= kilobyte) return fmt::format("{:.0f} kB", static_cast<double>(bytes) / 1e3);
    // The same unit below a kilobyte, so that a small page reads as small beside the others.
    constexpr uint64_t rounds_to_nothing = 50;
    // With one decimal, 49 bytes would print as "0.0 kB"; 50 is the least that rounds up to "0.1
    // kB".
    if (bytes < rounds_to_nothing) return "under 0.1 kB";
    return fmt::format("{:.1f} kB", static_cast<double>(bytes) / 1e3);
}

Record<LocalMeasurement> LocalMeasurement::record() {
    return {"variant SpeedMeasurement::Local",
            {
                field("lcp_ms", &LocalMeasurement::lcp_ms),
                field("cls", &LocalMeasurement::cls),
                field("ttfb_ms", &LocalMeasurement::ttfb_ms),
                field("transfer_bytes", &LocalMeasurement::transfer_bytes),
                field("request_count", &LocalMeasurement::request_count),
            }};
}

// lcp_ms, cls and ttfb_ms are plain numbers here, so unlike a local measurement this kind cannot
// mark one of them as unknown.
Record<PsiMeasurement> PsiMeasurement::record() {
    return {"variant SpeedMeasurement::Psi",
            {
                field("lcp_ms", &PsiMeasurement::lcp_ms),
                field("cls", &PsiMeasurement::cls),
                field("ttfb_ms", &PsiMeasurement::ttfb_ms),
                field("performance_score", &PsiMeasurement::performance_score),
                field("field_data_present", &PsiMeasurement::field_data_present),
            }};
}

/// An object whose one key names the kind of measurement.
template <>
struct detail::Form<SpeedMeasurement> {
    static const Enumeration& kinds() {
        // The order must be that of the variant's alternatives: write() looks a word up by
        // index(), and read() takes 0 for local.
        static const Enumeration words{"SpeedMeasurement", {"local", "psi"}};
        return words;
    }

    static ReadOutcome read(const Json& json, SpeedMeasurement& measurement) {
        // An empty object or one with two keys is refused, so front() below has exactly one member
        // to take.
        if (json.members().size() != 1) return invalid_type(json, "enum SpeedMeasurement");
        const auto& [word, figures] = json.members().front();
        size_t kind = 0;
        if (auto error = read_word(word, kinds(), kind))
            return ReadError{error->message, json.source_offset()};
        // emplace() replaces the old value before the figures are read, so after an error here the
        // measurement no longer holds what it did.
        return kind == 0 ? Form<LocalMeasurement>::read(figures, measurement.emplace<LocalMeasurement>())
                         : Form<PsiMeasurement>::read(figures, measurement.emplace<PsiMeasurement>());
    }

    static void write(const SpeedMeasurement& measurement, JsonSink& sink) {
        sink.begin_object();
        sink.key(kinds().words[measurement.index()]);
        std::visit([&]<class Kind>(const Kind& figures) { Form<Kind>::write(figures, sink); }, measurement);
        sink.end_object();
    }

    static Json schema(Json&) { return typed_schema("object"); }
};

Record<WebsiteSpeedSection> WebsiteSpeedSection::record() {
    return {"WebsiteSpeedSection",
            {
                field("measurement", &WebsiteSpeedSection::measurement),
                field("desktop_screenshot", &WebsiteSpeedSection::desktop_screenshot),
                field("mobile_screenshot", &WebsiteSpeedSection::mobile_screenshot),
                field("website_url", &WebsiteSpeedSection::website_url),
                field("collected_at", &WebsiteSpeedSection::collected_at),
                field("source", &WebsiteSpeedSection::source),
            }};
}

WebsiteSpeedSection WebsiteSpeedSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

}  // namespace korvalune
