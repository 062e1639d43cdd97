#pragma once
// The App rig for the model screens, with the values those screens read.
#include "tests/support/app_rig.h"

namespace mvx::model_tests {

using testing::at;

struct Rig : testing::AppRig {
    Rig() : AppRig({}, "model_screens_test_prn.txt") {  // the model screens never print
        cv.SETUPFLAG = "N";
        cv.ANTTX = "V";
        cv.ANTRX = "D";
        cv.ANTTXDESC = "(V)ertical";
        cv.ANTRXDESC = "(D)ipole";
        cv.FREQ[1] = 7;
        cv.SSN = 100;
        cv.SFN = 145.45f;
        cv.HE = 115;
        cv.HF2 = 325;
    }
};

}  // namespace mvx::model_tests
