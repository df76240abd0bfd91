#pragma once

namespace korvalune::test {

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVALUNE_TEST_THREAD_SANITIZED
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KORVALUNE_TEST_THREAD_SANITIZED
#endif

/// Built under the thread sanitizer, which runs everything many times slower, and slower still on a busy
/// machine: a bound on how long something takes is not told apart from that slowness there.
#ifdef KORVALUNE_TEST_THREAD_SANITIZED
inline constexpr bool thread_sanitized = true;
#else
inline constexpr bool thread_sanitized = false;
#endif

}  // namespace korvalune::test
