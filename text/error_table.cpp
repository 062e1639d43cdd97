/*
 * Turns numeric run-time error codes into words, in capitals for the error report and in plain
 * lower case for file messages. Both public functions look the code up in one constant table and
 * differ in what they return when it has no suitable text: errorText gives an empty string,
 * fileErrorText the number itself. Nothing is changed at run time, so calls may come in any order.
 */
#include "text/error_table.h"

#include "base/run_error.h"

namespace mvx {

namespace {

struct ErrorEntry {
    int code;
    const char* report;           // as the error report shows it
    // Rows with only two values leave this null, and fileErrorText checks for that before using
    // it.
    const char* plain = nullptr;  // for the messages of placegen and ctyimport
};

// Each code should stand here once, since the search stops at the first match and a second row
// would never be reached. Different codes may share a plain text, as the two for bad file names
// do.
constexpr ErrorEntry kErrors[] = {
    {err::kSyntaxError, "SYNTAX ERROR"},
    {err::kReturnWithoutGosub, "RETURN WITHOUT GOSUB"},
    {err::kOutOfData, "OUT OF DATA"},
    {err::kIllegalFunctionCall, "ILLEGAL FUNCTION CALL"},
    {err::kOverflow, "OVERFLOW"},
    {err::kOutOfMemory, "OUT OF MEMORY"},
    {err::kSubscriptOutOfRange, "SUBSCRIPT OUT OF RANGE"},
    {err::kDuplicateDefinition, "DUPLICATE DEFINITION"},
    {err::kDivisionByZero, "DIVISION BY ZERO"},
    {err::kTypeMismatch, "TYPE MISMATCH"},
    {err::kOutOfStringSpace, "OUT OF STRING SPACE"},
    {err::kStringFormulaTooComplex, "STRING FORMULA TOO COMPLEX"},
    {err::kNoResume, "NO RESUME"},
    {err::kResumeWithoutError, "RESUME WITHOUT ERROR"},
    {err::kDeviceTimeout, "DEVICE TIMEOUT"},
    {err::kDeviceFault, "DEVICE FAULT"},
    {err::kOutOfPaper, "OUT OF PAPER"},
    {err::kCaseElseExpected, "CASE ELSE EXPECTED"},
    {err::kVariableRequired, "VARIABLE REQUIRED"},
    {err::kFieldOverflow, "FIELD OVERFLOW"},
    {err::kInternalError, "INTERNAL ERROR"},
    {err::kBadFileNameOrNumber, "BAD FILE NAME OR NUMBER", "bad file name"},
    {err::kFileNotFound, "FILE NOT FOUND", "file not found"},
    {err::kBadFileMode, "BAD FILE MODE"},
    {err::kFileAlreadyOpen, "FILE ALREADY OPEN"},
    {err::kFieldStatementActive, "FIELD STATEMENT ACTIVE"},
    {err::kDeviceIoError, "DEVICE I/O ERROR", "device input/output error"},
    {err::kFileAlreadyExists, "FILE ALREADY EXISTS"},
    {err::kBadRecordLength, "BAD RECORD LENGTH"},
    {err::kDiskFull, "DISK FULL", "disk full"},
    {err::kInputPastEnd, "INPUT PAST END OF FILE"},
    {err::kBadRecordNumber, "BAD RECORD NUMBER"},
    {err::kBadFileName, "BAD FILE NAME", "bad file name"},
    {err::kTooManyFiles, "TOO MANY FILES", "too many open files"},
    {err::kDeviceUnavailable, "DEVICE UNAVAILABLE"},
    {err::kCommunicationBufferOverflow, "COMMUNICATION-BUFFER OVERFLOW"},
    {err::kPermissionDenied, "PERMISSION DENIED", "permission denied"},
    {err::kDiskNotReady, "DISK NOT READY"},
    {err::kDiskMediaError, "DISK-MEDIA ERROR"},
    {err::kAdvancedFeatureUnavailable, "ADVANCED FEATURE UNAVAILABLE"},
    {err::kRenameAcrossDisks, "RENAME ACROSS DISKS"},
    {err::kPathFileAccess, "PATH/FILE ACCESS ERROR", "it is a folder or cannot be used as a file"},
    {err::kPathNotFound, "PATH NOT FOUND", "folder not found"},
};

// The pointer refers to the constant table and stays valid for the whole run; null means the code
// is not listed.
const ErrorEntry* find(int code) {
    for (const ErrorEntry& e : kErrors)
        if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

std::string errorText(int code) {
    const ErrorEntry* e = find(code);
    // A caller can tell an unlisted code by the empty result, as every row has a report text.
    return e ? e->report : "";
}

std::string fileErrorText(int code) {
    const ErrorEntry* e = find(code);
    // A code can be listed and still have no plain text, so both the row and its text are checked.
    if (e && e->plain) return e->plain;
    // Reached for unlisted codes and for rows without a plain text, such as kDiskNotReady, so the
    // message is never empty.
    return "error " + std::to_string(code);
}

}  // namespace mvx
