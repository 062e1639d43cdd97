// The S-meter column as the pages and tables write it.
#include "reports/smeter.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/run_error.h"

namespace mvx {
namespace {

TEST(SMeterText, EveryBandOnBothEdgesAndTheExcessAboveS9) {
    const struct {
        float dbuv;
        const char* text;
    } cases[] = {
        {-100, "0"}, {-17, "0"}, {-16, "1"},  {-11, "1"},   {-10, "2"},     {-5, "2"},
        {-4, "3"},   {1, "3"},   {2, "4"},    {7, "4"},     {8, "5"},       {13, "5"},
        {14, "6"},   {19, "6"},  {20, "7"},   {25, "7"},    {26, "8"},      {31, "8"},
        {32, "9"},   {37, "9"},  {38, "9+1"}, {49, "9+12"}, {137, "9+100"},
    };
    for (const auto& c : cases) EXPECT_EQ(smeterText(c.dbuv), c.text) << "dBuV " << c.dbuv;
}

TEST(SMeterText, AnExcessThatIsNoSmallWholeNumberIsWrittenAsANumber) {
    EXPECT_EQ(smeterText(999999936), "9+999999872");  // the excess held in single precision
    EXPECT_EQ(smeterText(1e12f), "9+1E+12");
    EXPECT_EQ(smeterText(37.5f), "9+.5");
    // A level past any number is an overflow, as for any other number text.
    try {
        smeterText(std::numeric_limits<float>::infinity());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), err::kOverflow);
    }
}

}  // namespace
}  // namespace mvx
