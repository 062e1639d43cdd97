// A wall clock that stands at one moment, preloaded (LD_PRELOAD) into a
// program under test so that the day it shows is the test's own:
//   MVX_FIXED_CLOCK=<seconds since the epoch> LD_PRELOAD=libmvx_fixed_clock.so program
// Only the wall clock is replaced (time, gettimeofday, clock_gettime on the
// realtime clocks); the monotonic and process clocks, and so every timeout,
// run as they do. Without a well-formed MVX_FIXED_CLOCK the real clock shows.
//
// A general-purpose time faker was used here before; its start-up keeps
// state in shared memory named by process id and at times hung the program
// before its first screen. This one holds no state at all: it reads the
// environment, allocates nothing, takes no lock and looks up no symbol, so
// it is safe at any point of a program's start.
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

// The fixed moment, or false when none (or a malformed one) is set.
bool fixedSeconds(std::time_t& out) {
    const char* s = std::getenv("MVX_FIXED_CLOCK");
    if (s == nullptr || *s == '\0') return false;
    const bool negative = *s == '-';
    if (negative) ++s;
    long long v = 0;
    int digits = 0;
    for (; *s != '\0'; ++s, ++digits) {
        if (*s < '0' || *s > '9' || digits == 15) return false;
        v = v * 10 + (*s - '0');
    }
    if (digits == 0) return false;
    out = static_cast<std::time_t>(negative ? -v : v);
    return true;
}

bool isWallClock(clockid_t id) {
    return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE;
}

// The kernel's own reading, for every clock the fixed moment leaves alone.
int realClock(clockid_t id, timespec* ts) {
    return static_cast<int>(::syscall(SYS_clock_gettime, id, ts));
}

}  // namespace

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name,misc-use-anonymous-namespace)
extern "C" {

int clock_gettime(clockid_t id, timespec* ts) noexcept {
    std::time_t fixed = 0;
    if (!isWallClock(id) || !fixedSeconds(fixed)) return realClock(id, ts);
    ts->tv_sec = fixed;
    ts->tv_nsec = 0;
    return 0;
}

int gettimeofday(timeval* tv, void* /*zone*/) noexcept {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return -1;
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = static_cast<suseconds_t>(ts.tv_nsec / 1000);
    return 0;
}

std::time_t time(std::time_t* out) noexcept {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return static_cast<std::time_t>(-1);
    if (out != nullptr) *out = ts.tv_sec;
    return ts.tv_sec;
}

}  // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name,misc-use-anonymous-namespace)
