#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/write_all.h"

namespace mvx {
namespace {

[[noreturn]] void throwErrno(int e) {
    throw RuntimeError(errorNumberFromErrno(e));
}

// A name the system cannot even look up (empty, or with a NUL inside) is a bad name.
void checkName(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) throw RuntimeError(err::kBadFileName);
}

// Creating a file fails with ENOENT only when a folder on the way is missing.
[[noreturn]] void throwCreateErrno(int e) {
    if (e == ENOENT) throw RuntimeError(err::kPathNotFound);
    throwErrno(e);
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string readTextFile(const std::string& path) {
    checkName(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwErrno(errno);
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            throwErrno(e);
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

ReplaceFile::~ReplaceFile() {
    discard();
}

void ReplaceFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_path_.c_str());
    }
    fd_ = -1;
}

void ReplaceFile::open(const std::string& path) {
    if (isOpen()) throw RuntimeError(err::kFileAlreadyOpen);
    checkName(path);
    struct stat old {};
    bool had_old = ::stat(path.c_str(), &old) == 0;
    if (had_old && S_ISDIR(old.st_mode)) throw RuntimeError(err::kPathFileAccess);
    // The temporary file sits next to the target so the final rename stays on
    // one file system; a name left behind by a killed run is skipped.
    std::size_t slash = path.rfind('/');
    std::size_t base_at = slash == std::string::npos ? 0 : slash + 1;
    std::string prefix = path.substr(0, base_at) + "." + path.substr(base_at) + ".tmp" +
                         std::to_string(::getpid()) + "_";
    for (int attempt = 0;; ++attempt) {
        std::string candidate = prefix + std::to_string(attempt);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_path_ = std::move(candidate);
            break;
        }
        if (errno == EEXIST && attempt < 1000) continue;
        throwCreateErrno(errno);
    }
    // A replaced file keeps the permissions it had.
    if (had_old) (void)::fchmod(fd_, old.st_mode & 07777);
    path_ = path;
}

void ReplaceFile::write(std::string_view data) {
    if (!isOpen()) throw RuntimeError(err::kBadFileNameOrNumber);
    if (int e = writeAll(fd_, data)) {
        // The target stays as it was; later writes find the file closed.
        discard();
        throwErrno(e);
    }
}

void ReplaceFile::close() {
    if (!isOpen()) return;
    int e = 0;
    if (::fsync(fd_) != 0 && errno != EINVAL) e = errno;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e == 0 && ::rename(temp_path_.c_str(), path_.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(temp_path_.c_str());
        throwErrno(e);
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    int dfd = ::open(directoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

void appendTextFile(const std::string& path, std::string_view data) {
    checkName(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throwCreateErrno(errno);
    int e = writeAll(fd, data);
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e != 0) throwErrno(e);
}

bool fileExists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace mvx
