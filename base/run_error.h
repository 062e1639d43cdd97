#pragma once
// The run-time error every layer may raise, header-only so that the pure
// layers (geometry, model, engine) need nothing else: it carries the error
// number the report shows and, for a device, its status value and name.
#include <exception>
#include <string>
#include <utility>

namespace mvx {

// The error numbers (text/error_table.h holds their texts).
namespace err {
inline constexpr int kSyntaxError = 2;
inline constexpr int kReturnWithoutGosub = 3;
inline constexpr int kOutOfData = 4;
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDuplicateDefinition = 10;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kStringFormulaTooComplex = 16;
inline constexpr int kNoResume = 19;
inline constexpr int kResumeWithoutError = 20;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kCaseElseExpected = 39;
inline constexpr int kVariableRequired = 40;
inline constexpr int kFieldOverflow = 50;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kFieldStatementActive = 56;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kBadRecordLength = 59;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kCommunicationBufferOverflow = 69;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kAdvancedFeatureUnavailable = 73;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(int code) : code_(code) {}
    // A device error also names the device and its status value, which the
    // report shows until the next device error.
    RuntimeError(int code, int device_value, std::string device_name)
        : code_(code),
          device_(true),
          device_value_(device_value),
          device_name_(std::move(device_name)) {}

    int code() const { return code_; }
    bool isDeviceError() const { return device_; }
    int deviceValue() const { return device_value_; }
    const std::string& deviceName() const { return device_name_; }
    const char* what() const noexcept override { return "run-time error"; }

  private:
    int code_;
    bool device_ = false;
    int device_value_ = 0;
    std::string device_name_;
};

}  // namespace mvx
