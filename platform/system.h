#pragma once
// System date and the command interpreter, behind small interfaces so tests
// can stand in for them.
#include <string>

namespace mvx {

struct Date {
    int month = 1;
    int day = 1;
    int year = 1970;
};

// mm-dd-yyyy, as every screen shows the date.
std::string dateText(const Date& d);

class Clock {
  public:
    virtual ~Clock() = default;
    // The local date.
    virtual Date today() const;
};

class Shell {
  public:
    virtual ~Shell() = default;
    // Runs $SHELL (or /bin/sh) interactively and waits for it; throws RuntimeError
    // when it cannot be started.
    virtual void run();
};

}  // namespace mvx
