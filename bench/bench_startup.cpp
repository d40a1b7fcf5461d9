// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The start of the window: from starting the program to the X server's map of its first
// window, in wall time (the benchmark's time) and in the program's processor time (cpu_ms),
// against a bare QApplication with one QLabel (bare_window). The map is the server's own
// MapNotify, waited for on the connection, never polled for. Needs an X display with no other
// client mapping windows: xvfb-run.

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern char **environ;

namespace {

struct Connection
{
    xcb_connection_t *x = nullptr;
    ~Connection() { xcb_disconnect(x); }
};

// One connection for the whole run, told of every map on the root window.
xcb_connection_t *watchingConnection()
{
    static Connection connection = [] {
        Connection made{xcb_connect(nullptr, nullptr)};
        if (xcb_connection_has_error(made.x) != 0) {
            return made;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(made.x)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(made.x, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(made.x);
        return made;
    }();
    return xcb_connection_has_error(connection.x) != 0 ? nullptr : connection.x;
}

// Waits up to timeoutMs for a MapNotify; false on a timeout or a lost connection.
bool waitForMap(xcb_connection_t *x, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (map) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, int(left)) <= 0 || xcb_connection_has_error(x) != 0) {
            return false;
        }
    }
}

// Drops what the last program's end left on the connection (its unmaps and destroys).
void drain(xcb_connection_t *x)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
        std::free(event);
    }
}

double seconds(const timespec &t)
{
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void startWindow(benchmark::State &state, const char *program)
{
    xcb_connection_t *x = watchingConnection();
    if (x == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    // The window on the X server whatever the caller asked of Qt.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // What the programs say (Qt's warnings) is not the benchmark's output.
    struct Quiet
    {
        posix_spawn_file_actions_t actions{};
        Quiet()
        {
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        ~Quiet() { posix_spawn_file_actions_destroy(&actions); }
    } quiet;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        drain(x);
        char *const argv[] = {const_cast<char *>(program), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program, &quiet.actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        clockid_t clock = 0;
        const bool clocked = clock_getcpuclockid(child, &clock) == 0;
        const bool mapped = waitForMap(x, 10'000);
        const auto end = std::chrono::steady_clock::now();
        timespec cpu{};
        if (!clocked || clock_gettime(clock, &cpu) != 0) {
            cpu = {};
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!mapped) {
            state.SkipWithError("the program mapped no window within 10 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        cpuSeconds += seconds(cpu);
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_StartWindow(benchmark::State &state)
{
    startWindow(state, ACCRUAL_PROGRAM);
}

void BM_StartBareWindow(benchmark::State &state)
{
    startWindow(state, BARE_WINDOW_PROGRAM);
}

} // namespace

BENCHMARK(BM_StartWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments name=program after the benchmark's own add programs to time the same way, another
// build of the window for one.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "bench_startup: expected name=program, not %s\n", argv[i]);
            return 1;
        }
        benchmark::RegisterBenchmark(
            ("BM_Start_" + argument.substr(0, equals)).c_str(),
            [program = argument.substr(equals + 1)](benchmark::State &state) {
                startWindow(state, program.c_str());
            })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
