#pragma once

#include <cstddef>
#include <string_view>

#include "reports/collectors/html/page_facts.h"

namespace korvalune {

/// Where the parser takes its memory from. It gives none back: whatever it took is let go of all at once,
/// after the page is read, since gumbo frees a tree recursively and a deep one would exhaust the stack.
struct ParserMemory {
    void* (*take)(void* owner, size_t size);
    void* owner;
};

/// Parses a page, given as UTF-8, and reads its facts. Left alone, the parser can abort, crawl or fill the
/// memory on a hostile page, so the program calls this only in korvalune-html, a child under limits; the fuzz
/// target of the page audit calls it directly, where a fault shows.
PageFacts read_page(std::string_view html, ParserMemory memory);

}  // namespace korvalune
