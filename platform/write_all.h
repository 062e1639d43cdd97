#pragma once
// The one loop that hands bytes to a file descriptor.
#include <string_view>

namespace mvx {

// Writes all of data, resuming after short writes and interrupted calls; a
// descriptor that would block (a terminal in non-blocking mode) is waited on
// for up to a second at a time. Returns 0, or the errno of the failure
// (EAGAIN when the wait ran out).
int writeAll(int fd, std::string_view data);

}  // namespace mvx
