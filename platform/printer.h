#pragma once
// The line printer: every printed line is appended to a text file in the
// current directory exactly as a printer would receive it (CR LF, form feeds).
#include <string>
#include <string_view>

#include "platform/output.h"

namespace mvx {

inline constexpr const char* kPrinterFile = "HFP_PRN.TXT";

class Printer : public Output {
  public:
    explicit Printer(std::string path = kPrinterFile) : path_(std::move(path)) {}
    // A printer whose lines are appended to `paper` instead of a file.
    explicit Printer(std::string* paper) : paper_(paper) {}

    // Every byte counts as one column, control characters included; at column
    // 80 the line is ended as a printer of that width does.
    void put(std::string_view text) override;
    // Appends the line and CR LF to the file; a failure throws a device error.
    void endLine() override;
    int column() const override { return static_cast<int>(pending_.size()) + 1; }

    const std::string& path() const { return path_; }

  private:
    // Appends the pending line and CR LF to the file.
    void flushLine();

    std::string path_;
    std::string* paper_ = nullptr;
    std::string pending_;
};

// The page end after a printed page: CR, LF and FF, each in its own print
// zone as a page break always reached the printer, then the line end.
void printPageEnd(Output& out);

}  // namespace mvx
