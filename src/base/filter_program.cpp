/*
 * Limits a filter process, reads its input and turns the outcome of printing into an exit status.
 */
#include "base/filter_program.h"

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace korvalune {

void limit_this_process(std::chrono::seconds time_limit) {
    // One second of slack: a limit of 10 allows 11 seconds of processor time, and waiting does not
    // count.
    const rlim_t seconds = time_limit.count() + 1;
    const rlimit processor_time{seconds, seconds};
    const rlimit no_core_file{0, 0};
    ::setrlimit(RLIMIT_CPU, &processor_time);
    ::setrlimit(RLIMIT_CORE, &no_core_file);
}

std::string read_standard_input() {
    std::string input;
    char chunk[64 * 1024];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, stdin)) {
        input.append(chunk, count);
    }
    return input;
}

int print_answer(std::string_view answer) {
    // Buffered output may fail only when flushed, so the flush counts too.
    const bool is_written =
        std::fwrite(answer.data(), answer.size(), 1, stdout) == 1 && std::fflush(stdout) == 0;
    return is_written ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace korvalune
