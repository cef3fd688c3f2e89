#pragma once

#include <string_view>

namespace engine {

// Ends the program on a broken invariant: prints `message` on stderr and exits with status 1.
// Not for failures a user can cause at start-up; those return errors to the caller.
[[noreturn]] void fatal_error(std::string_view message);

}  // namespace engine
