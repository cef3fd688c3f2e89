/*
 * Reports a fatal message on stderr, flushes it, and ends the process at once.
 */
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void fatal_error(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    // _Exit runs no atexit handlers or static destructors, which is why stderr is flushed first.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace engine
