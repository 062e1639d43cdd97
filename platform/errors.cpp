#include "platform/errors.h"

#include <cerrno>

namespace mvx {

int errorNumberFromErrno(int errno_value) {
    switch (errno_value) {
        case ENOENT:
            return err::kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return err::kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return err::kDiskFull;
        case EISDIR:
            return err::kPathFileAccess;
        case ENAMETOOLONG:
        case EINVAL:
            return err::kBadFileName;
        case ENOTDIR:
            return err::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return err::kTooManyFiles;
        case EIO:
            return err::kDeviceIoError;
        case EEXIST:
            return err::kFileAlreadyExists;
        case EXDEV:
            return err::kRenameAcrossDisks;
        default:
            return err::kPathFileAccess;
    }
}

}  // namespace mvx
