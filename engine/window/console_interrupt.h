#pragma once

namespace engine {

// Ctrl+C in the console (and, where the platform has it, SIGTERM) is turned into a flag that the
// frame loop checks, so the run ends through the framework instead of killing the process.
// Replaces whatever handling was there before, including an inherited "ignore".
void install_interrupt_handlers();

// The signal number of the first interrupt received since the handlers were installed, or 0.
int interrupt_received();

}  // namespace engine
