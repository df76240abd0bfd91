// korvalune-html: reads an HTML document from standard input and prints its PageFacts as JSON.

#include <cstdlib>
#include <memory>
#include <utility>

#include <sys/mman.h>

#include "base/filter_program.h"
#include "base/text.h"
#include "reports/collectors/html_tool/page_reading.h"

namespace korvalune {
namespace {

/// All the memory that the parser gets: one mapping, handed out from front to back and never taken back. That
/// is its limit too, since macOS does not enforce one on the address space.
class Arena {
public:
    Arena() {
        void* const start =
            ::mmap(nullptr, left_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) std::_Exit(EXIT_FAILURE);
#ifdef MADV_HUGEPAGE
        // Faulting the memory in by small pages can take longer than the parse.
        ::madvise(start, left_, MADV_HUGEPAGE);
#endif
        next_ = start;
    }

    void* take(size_t size) {
        if (std::align(alignof(void*), size, next_, left_) == nullptr) std::_Exit(EXIT_FAILURE);
        left_ -= size;
        return std::exchange(next_, static_cast<char*>(next_) + size);
    }

private:
    void* next_;
    size_t left_ = parser_memory_limit;
};

}  // namespace
}  // namespace korvalune

int main() {
    using namespace korvalune;
    limit_this_process(parser_time_limit);
    const std::string input = read_standard_input();

    // The tree is left to the system, with the arena.
    Arena arena;
    const auto take = [](void* arena, size_t size) { return static_cast<Arena*>(arena)->take(size); };
    return print_answer(to_json_text(read_page(without_byte_order_mark(input), {take, &arena})));
}
