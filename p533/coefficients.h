#pragma once
// One month's numerical maps, as the ITU distributes them: foF2 and M(3000)F2
// for low and high solar activity, the atmospheric-noise coefficients and
// the table of F2 deciles.
// Built into the program from data/p533/; parsed once, then only read.
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace mvx::p533 {

// The arrays keep the source's Fortran order (first index fastest); the
// accessors take 0-based indexes in the source's index order.
class Coefficients {
  public:
    // Parses one month's converted text (data/p533/monthNN.txt). Throws
    // std::runtime_error on a missing block or a wrong count.
    static Coefficients parse(std::string_view text);

    // foF2: 13 Fourier terms in time x 76 geographic functions x 2 activity
    // levels (0: R12 = 0, 1: R12 = 100).
    double foF2(int term, int geo, int activity) const {
        return xf2_[static_cast<std::size_t>(term + 13 * (geo + 76 * activity))];
    }
    // M(3000)F2: 9 x 49 x 2, the same layout.
    double m3000F2(int term, int geo, int activity) const {
        return xfm3_[static_cast<std::size_t>(term + 9 * (geo + 49 * activity))];
    }
    // Last geographic index of each longitude order (0-based), then the
    // number of time harmonics, as the maps' index blocks give them.
    std::span<const int, 10> foF2Orders() const { return if2_; }
    std::span<const int, 10> m3000F2Orders() const { return ifm3_; }

    // Atmospheric noise at 1 MHz: 29 latitude terms x 16 (15 longitude
    // harmonics and a constant) x 6 local-time blocks.
    double fakp(int lat_term, int lon_term, int block) const {
        return fakp_[static_cast<std::size_t>(lat_term + 29 * (lon_term + 16 * block))];
    }
    // Its linear normalisation: 2 terms x 6 blocks.
    double fakabp(int term, int block) const {
        return fakabp_[static_cast<std::size_t>(term + 2 * block)];
    }
    // Noise variability: 5 polynomial coefficients x 12 blocks (6 north,
    // 6 south) x 5 figures (Du, Dl, sigma Du, sigma Dl, sigma Fam).
    double dud(int coef, int block, int figure) const {
        return dud_[static_cast<std::size_t>(coef + 5 * (block + 12 * figure))];
    }
    // Frequency dependence: 14 coefficients x 12 blocks (6 north, 6 south).
    double fam(int coef, int block) const {
        return fam_[static_cast<std::size_t>(coef + 14 * block)];
    }
    // The F2 deciles as ratios to the median: 16 rows (0..7 the upper decile
    // at geomagnetic latitude 0, 10, ... 70 degrees, 8..15 the lower) x 6
    // columns (the activity bands R12 < 50, 50..100, > 100 north, then the
    // same south) x 6 four-hour local-time blocks centred on 0, 4, ... 20 h.
    double f2d(int row, int column, int block) const {
        return f2d_[static_cast<std::size_t>(row + 16 * (column + 6 * block))];
    }

  private:
    std::array<int, 10> if2_{}, ifm3_{};
    std::vector<double> xf2_, xfm3_, fakp_, fakabp_, dud_, fam_, f2d_;
};

// The built-in maps of month 1..12 (immutable; safe from any thread).
// Throws std::out_of_range for any other month.
const Coefficients& builtInCoefficients(int month);

// The converted text of month 1..12 as built in (for checks).
std::string_view builtInCoefficientText(int month);

}  // namespace mvx::p533
