#pragma once
// The App rig the report tests share, its printer file in a scratch folder of
// the test's own.
#include <string>

#include "tests/support/app_rig.h"

namespace mvx::report_tests {

struct Rig : testing::ScratchRig {
    explicit Rig(const std::string& name) : ScratchRig("reports_" + name) {}
};

}  // namespace mvx::report_tests
