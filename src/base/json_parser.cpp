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

}  // namespace

Result<Json> Json::parse(std::string_view text, RepeatedKeys repeated) {
    return Parser(text, repeated).run();
}

}  // namespace korvalune
