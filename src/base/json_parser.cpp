#include <charconv>

#include <nlohmann/json.hpp>

#include "base/json_sink.h"
#include "base/text.h"

namespace korvalune {
namespace {

/// Hands the text to nlohmann, and leaves a mark of how far it has read, which it does not tell by itself.
struct MarkingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* position;
    const char** mark;

    reference operator*() const { return *position; }
    MarkingIterator& operator++() {
        *mark = ++position;
        return *this;
    }
    bool operator==(const MarkingIterator& other) const { return position == other.position; }
};

/// The gist of nlohmann's message, without its error code and without the input, which may be secret or huge.
std::string gist_of(std::string_view message) {
    const size_t start = message.find(" - ");
    if (start == message.npos) return "number out of range";
    return std::string(split(message.substr(start + 3), "; last read").front());
}

/// nlohmann's event interface. Its own tree is not used: it drops repeated keys and has no depth limit.
class Parser {
public:
    Parser(std::string_view text, RepeatedKeys repeated)
        : text_(text), read_up_to_(text.data()), tree_(repeated) {}

    Result<Json> run() {
        const MarkingIterator begin{text_.data(), &read_up_to_};
        const MarkingIterator end{text_.data() + text_.size(), &read_up_to_};
        // nlohmann takes a NUL for the end of the text.
        if (nlohmann::json::sax_parse(begin, end, this) &&
            (offset() < text_.size() || text_.ends_with('\0'))) {
            error_ = "trailing characters";
        }
        if (!error_.empty()) return fail(error_ + describe_position(text_, offset()));
        return tree_.take();
    }

    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(int64_t value) { return number(value); }
    bool number_unsigned(uint64_t value) { return number(value); }
    bool number_float(double value, const std::string&) { return number(value); }
    bool binary(const nlohmann::json::binary_t&) { return false; }

    bool string(const std::string& value) {
        here().text(value);
        return true;
    }
    bool key(const std::string& name) {
        tree_.key(name);
        return true;
    }
    bool start_object(size_t) {
        tree_.begin_object();
        return within_depth();
    }
    bool end_object() {
        here().end_object();
        return true;
    }
    bool start_array(size_t) {
        tree_.begin_array();
        return within_depth();
    }
    bool end_array() {
        here().end_array();
        return true;
    }
    bool parse_error(size_t, const std::string&, const std::exception& error) {
        error_ = gist_of(error.what());
        return false;
    }

private:
    size_t offset() const { return static_cast<size_t>(read_up_to_ - text_.data()); }

    JsonTreeBuilder& here() {
        tree_.set_source_offset(offset());
        return tree_;
    }

    bool scalar(const Json& value) {
        here().scalar(value);
        return true;
    }

    /// A number is only known to have ended once the byte after it has been read.
    bool number(const Json& value) {
        tree_.set_source_offset(offset() - (is_ascii_digit(read_up_to_[-1]) ? 0 : 1));
        tree_.scalar(value);
        return true;
    }

    bool within_depth() {
        if (tree_.depth() > Json::max_depth) error_ = "recursion limit exceeded";
        return error_.empty();
    }

    std::string_view text_;
    const char* read_up_to_;
    JsonTreeBuilder tree_;
    std::string error_;
};

/// Reads well-formed text, as nearly all text is, several times faster than nlohmann, into the same value
/// with the same source offsets. It gives up on anything else: an error, a byte order mark, an escaped
/// surrogate, an integer beyond 64 bits or a float at the end of its range. nlohmann then reads that text
/// again, for its verdict and for the words of its error.
class QuickReader {
public:
    QuickReader(std::string_view text, RepeatedKeys repeated)
        : start_(text.data()), at_(text.data()), end_(text.data() + text.size()), tree_(repeated) {}

    std::optional<Json> run() {
        if (!value()) return std::nullopt;
        skip_space();
        if (at_ != end_) return std::nullopt;
        return tree_.take();
    }

private:
    bool value() {
        skip_space();
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return container(true);
            case '[':
                return container(false);
            case '"':
                return string_value();
            case 't':
                return literal("true", true);
            case 'f':
                return literal("false", false);
            case 'n':
                return literal("null", nullptr);
            default:
                return number();
        }
    }

    /// An object or an array, from its opening bracket at `at_`.
    bool container(bool is_object) {
        const char closing = is_object ? '}' : ']';
        ++at_;
        is_object ? tree_.begin_object() : tree_.begin_array();
        if (tree_.depth() > Json::max_depth) return false;
        skip_space();
        if (!accept(closing)) {
            do {
                if ((is_object && !key()) || !value()) return false;
                skip_space();
            } while (accept(','));
            if (!accept(closing)) return false;
        }
        mark(at_);
        is_object ? tree_.end_object() : tree_.end_array();
        return true;
    }

    bool key() {
        skip_space();
        if (at_ == end_ || *at_ != '"' || !string()) return false;
        tree_.key(text_);
        skip_space();
        return accept(':');
    }

    bool string_value() {
        if (!string()) return false;
        mark(at_);
        tree_.text(text_);
        return true;
    }

    /// Reads the string at `at_` into `text_`, and moves past its closing quote.
    bool string() {
        text_.clear();
        ++at_;
        while (true) {
            const char* const run = at_;
            bool is_ascii = true;
            for (; at_ != end_; ++at_) {
                const auto byte = static_cast<unsigned char>(*at_);
                if (byte == '"' || byte == '\\' || byte < 0x20) break;
                if (byte >= 0x80) is_ascii = false;
            }
            const std::string_view plain(run, static_cast<size_t>(at_ - run));
            if (!is_ascii && !is_valid_utf8(plain)) return false;
            text_ += plain;
            if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20) return false;
            if (*at_++ == '"') return true;
            if (!escape()) return false;
        }
    }

    bool escape() {
        if (at_ == end_) return false;
        constexpr std::string_view letters = "\"\\/bfnrt";
        constexpr std::string_view bytes = "\"\\/\b\f\n\r\t";
        if (const size_t index = letters.find(*at_); index != letters.npos) {
            ++at_;
            text_ += bytes[index];
            return true;
        }
        if (*at_++ != 'u' || end_ - at_ < 4) return false;
        uint32_t code = 0;
        const auto [after, error] = std::from_chars(at_, at_ + 4, code, 16);
        if (error != std::errc() || after != at_ + 4 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        at_ += 4;
        append_utf8(text_, code);
        return true;
    }

    bool literal(std::string_view word, const Json& meaning) {
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        mark(at_);
        tree_.scalar(meaning);
        return true;
    }

    /// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, read as nlohmann does: an integer without fraction or
    /// exponent, as unsigned unless it has a minus.
    bool number() {
        const char* const first = at_;
        const bool is_negative = accept('-');
        if (!accept('0') && !digits()) return false;
        bool is_integer = true;
        if (accept('.')) {
            is_integer = false;
            if (!digits()) return false;
        }
        if (accept('e') || accept('E')) {
            is_integer = false;
            if (!accept('+')) accept('-');
            if (!digits()) return false;
        }
        mark(at_);
        if (is_integer && is_negative) return number_as<int64_t>(first);
        if (is_integer) return number_as<uint64_t>(first);
        return number_as<double>(first);
    }

    template <class Number>
    bool number_as(const char* first) {
        Number number{};
        const auto [after, error] = std::from_chars(first, at_, number);
        if (error != std::errc() || after != at_) return false;
        tree_.scalar(number);
        return true;
    }

    bool digits() {
        const char* const first = at_;
        while (at_ != end_ && is_ascii_digit(*at_)) {
            ++at_;
        }
        return at_ != first;
    }

    bool accept(char wanted) {
        if (at_ == end_ || *at_ != wanted) return false;
        ++at_;
        return true;
    }

    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    void mark(const char* after_value) { tree_.set_source_offset(static_cast<size_t>(after_value - start_)); }

    const char* start_;
    const char* at_;
    const char* end_;
    JsonTreeBuilder tree_;
    std::string text_;
};

}  // namespace

Result<Json> parse_json_thoroughly(std::string_view text, RepeatedKeys repeated) {
    return Parser(text, repeated).run();
}

Result<Json> Json::parse(std::string_view text, RepeatedKeys repeated) {
    if (std::optional<Json> value = QuickReader(text, repeated).run()) return std::move(*value);
    return parse_json_thoroughly(text, repeated);
}

}  // namespace korvalune
