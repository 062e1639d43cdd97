#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/write_all.h"

namespace mvx {

void Printer::put(std::string_view text) {
    for (char ch : text) {
        if (static_cast<int>(pending_.size()) >= kLineWidth) flushLine();
        pending_.push_back(ch);
    }
}

void Printer::endLine() {
    flushLine();
}

void Printer::flushLine() {
    // The line is gone from the buffer whatever happens: a failed output stays incomplete.
    std::string data = std::move(pending_);
    pending_.clear();
    data += "\r\n";
    if (paper_) {
        paper_->append(data);
        return;
    }
    // Opened and closed for every line, so a killed program loses nothing printed.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        int e = errno;
        throw RuntimeError(e == ENOSPC || e == EDQUOT ? err::kOutOfPaper : err::kDeviceFault, e,
                           path_);
    }
    int e = writeAll(fd, data);
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e != 0) {
        throw RuntimeError(
            e == ENOSPC || e == EDQUOT || e == EFBIG ? err::kOutOfPaper : err::kDeviceIoError, e,
            path_);
    }
}

void printPageEnd(Output& out) {
    out.put("\r");
    out.zone();
    out.put("\n");
    out.zone();
    out.put("\f");
    out.endLine();
}

}  // namespace mvx
