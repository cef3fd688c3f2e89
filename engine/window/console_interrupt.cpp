/*
 * Records the first console interrupt in a lock-free atomic that a signal handler may write and
 * the frame loop reads; on Windows a console control handler takes the place of signals.
 */
#include "window/console_interrupt.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace engine {

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

void note(int signal_number) {
    int none = 0;
    // The exchange succeeds only while the flag is 0, so later interrupts never overwrite the
    // first.
    received.compare_exchange_strong(none, signal_number);
}

#ifdef _WIN32
BOOL WINAPI on_console_event(DWORD event) {
    // Returning FALSE passes other console events on to the next handler.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    note(SIGINT);
    return TRUE;
}
#else
extern "C" void on_signal(int signal_number) { note(signal_number); }
#endif

}  // namespace

void install_interrupt_handlers() {
#ifdef _WIN32
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int interrupt_received() { return received.load(); }

}  // namespace engine
