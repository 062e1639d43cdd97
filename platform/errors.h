#pragma once
// What ends a run besides a run-time error (base/run_error.h), and the one
// mapping from operating-system errors to error numbers.
#include <exception>

#include "base/run_error.h"

namespace mvx {

// Standard input ended (closed, or Ctrl-D on an empty entry): the program stops.
class EndOfInput : public std::exception {
  public:
    const char* what() const noexcept override { return "end of input"; }
};

// The user interrupted the program (Ctrl-C) or a signal asked it to stop:
// unwind to main, restore the terminal, and end with status().
class Interrupted : public std::exception {
  public:
    explicit Interrupted(int status) : status_(status) {}
    int status() const { return status_; }
    const char* what() const noexcept override { return "interrupted"; }

  private:
    int status_;
};

// Maps an operating-system errno to the run-time error number; the only place
// that knows about errno values.
int errorNumberFromErrno(int errno_value);

}  // namespace mvx
