#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace mvx {

void Printer::put(std::string_view text) {
    for (char ch : text) {
        if (static_cast<int>(pending_.size()) >= kLineWidth) flushLine(true);
        pending_.push_back(ch);
    }
}

void Printer::endLine() {
    flushLine(true);
}

void Printer::flushLine(bool with_crlf) {
    // The line is gone from the buffer whatever happens: a failed output stays incomplete.
    std::string data = std::move(pending_);
    pending_.clear();
    if (with_crlf) data += "\r\n";
    // Opened and closed for every line, so a killed program loses nothing printed.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        int e = errno;
        throw RuntimeError(e == ENOSPC || e == EDQUOT ? err::kOutOfPaper : err::kDeviceFault, e,
                           path_);
    }
    std::string_view rest = data;
    int e = 0;
    while (!rest.empty()) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            e = errno;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e != 0) {
        throw RuntimeError(
            e == ENOSPC || e == EDQUOT || e == EFBIG ? err::kOutOfPaper : err::kDeviceIoError, e,
            path_);
    }
}

}  // namespace mvx
