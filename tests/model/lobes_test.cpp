// Lobe and null angles over perfect ground, and the hop distances at them.
#include "model/lobes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors.h"

namespace mvx {
namespace {

// Segment s has a sine of 90 s / (14 * 0.366 * 60), about 0.2927 s. The first three come to 0.293,
// 0.585 and 0.878, which give 17.0, 35.8 and 61.4 degrees. Six lobes would fill twelve rows, so it
// is the sine limit that ends this table, and exhausted records that.
TEST(LobesAndNulls, SixtyFeetAtFourteenMegahertz) {
    const struct {
        float deg, ehop_mi, fhop_mi;
    } want[] = {{17.0f, 421.8f, 1036.3f}, {35.8f, 191.1f, 509.5f}, {61.4f, 76.2f, 207.7f}};
    const LobeTable t = lobesAndNulls(60, 14, 6, 115, 325);
    // Has to stop the test when it fails, because the loop below indexes three rows.
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_TRUE(t.exhausted);
    for (int i = 0; i < 3; ++i) {
        const LobeRow& r = t.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.segment, i + 1);
        EXPECT_NEAR(r.deg, want[i].deg, 0.05);
        EXPECT_NEAR(r.ehop_mi, want[i].ehop_mi, 0.05);
        EXPECT_NEAR(r.fhop_mi, want[i].fhop_mi, 0.05);
        EXPECT_NEAR(std::sin(r.theta_rad), r.x, 1e-6);
    }
    // Segment 4 would need a sine of 1.17.
    EXPECT_NEAR(90.0 * 4 / (14 * 0.366f * 60), 1.17, 0.005);
}

TEST(LobesAndNulls, SegmentCountFollowsTheLobeCount) {
    // A tall antenna has room for all twelve segments.
    for (int n = 1; n <= 6; ++n) {
        // Even segment 12 has a sine of only 1080 / (30 * 0.366 * 1000), about 0.098, so the
        // requested count ends the table and exhausted stays false.
        const LobeTable t = lobesAndNulls(1000, 30, n, 115, 300);
        EXPECT_EQ(t.rows.size(), static_cast<std::size_t>(2 * n));
        EXPECT_FALSE(t.exhausted);
    }
    // Never more than the twelve labelled segments.
    EXPECT_EQ(lobesAndNulls(1000, 30, 9, 115, 300).rows.size(), 12u);
}

TEST(LobesAndNulls, VeryLowAntennaHasNoLobes) {
    // At 10 feet the first sine would already be 90 / (1.8 * 0.366 * 10), about 13.7. For 1e-40
    // the quotient lies beyond the float range and must still count as too large.
    for (float ht : {10.0f, 1e-40f, 0.0f}) {  // 0 uses EPS for the height term
        const LobeTable t = lobesAndNulls(ht, 1.8f, 6, 115, 300);
        EXPECT_TRUE(t.rows.empty()) << ht;
        EXPECT_TRUE(t.exhausted) << ht;
    }
}

TEST(LobeHopDistance, ZeroAngleHopAndVerticalRay) {
    // Grazing ray at 300 km: acos(1/1.0471) ~ 17.3 degrees of half-hop angle.
    const HopDistance graze = lobeHopDistance(0, 300);
    // Turns the distance back into degrees of half-hop angle, at 222.26 km each; 17.25 degrees is
    // about 3834 km.
    EXPECT_NEAR(graze.km / 222.26, std::acos(1 / (300 * 0.000157 + 1)) / 0.017453, 0.05);
    EXPECT_NEAR(graze.miles, graze.km / 1.609344, 1e-3);
    // A ray straight up covers (almost) no ground.
    EXPECT_NEAR(lobeHopDistance(1.5707f, 300).km, 0, 0.5);
}

TEST(LobeLabels, EveryPair) {
    const char* const want[12][2] = {
        {"1ST PEAK", "1ST NULL"}, {"1ST NULL", "1ST PEAK"}, {"2ND PEAK", "2ND NULL"},
        {"2ND NULL", "2ND PEAK"}, {"3RD PEAK", "3RD NULL"}, {"3RD NULL", "3RD PEAK"},
        {"4TH PEAK", "4TH NULL"}, {"4TH NULL", "4TH PEAK"}, {"5TH PEAK", "5TH NULL"},
        {"5TH NULL", "5TH PEAK"}, {"6TH PEAK", "6TH NULL"}, {"6TH NULL", "6TH PEAK"},
    };
    // Segments count from 1 and the table from 0; column 0 is the horizontal label, column 1 the
    // vertical.
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(lobeLabel(s).horiz, want[s - 1][0]) << s;
        EXPECT_EQ(lobeLabel(s).vert, want[s - 1][1]) << s;
    }
}

TEST(LobeLabels, PeaksAndNullsAlternateOppositely) {
    EXPECT_EQ(lobeLabel(1).horiz, "1ST PEAK");
    EXPECT_EQ(lobeLabel(1).vert, "1ST NULL");
    EXPECT_EQ(lobeLabel(4).horiz, "2ND NULL");
    EXPECT_EQ(lobeLabel(4).vert, "2ND PEAK");
    EXPECT_EQ(lobeLabel(12).horiz, "6TH NULL");
    EXPECT_EQ(lobeLabel(12).vert, "6TH PEAK");
    for (int s = 1; s <= 12; ++s) {
        const bool odd = s % 2 == 1;
        // The ordinal takes three characters and a space, so the word starts at index 4.
        EXPECT_EQ(lobeLabel(s).horiz.substr(4), odd ? "PEAK" : "NULL");
        EXPECT_EQ(lobeLabel(s).vert.substr(4), odd ? "NULL" : "PEAK");
        EXPECT_EQ(lobeLabel(s).horiz.substr(0, 3), lobeLabel(s).vert.substr(0, 3));
    }
    // Just outside 1 to 12 on either side, a label request throws instead of returning text.
    EXPECT_THROW(lobeLabel(0), RuntimeError);
    EXPECT_THROW(lobeLabel(13), RuntimeError);
}

}  // namespace
}  // namespace mvx
