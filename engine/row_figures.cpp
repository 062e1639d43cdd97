#include "engine/row_figures.h"

#include <charconv>
#include <cmath>

#include "base/rounding.h"
#include "geometry/numeric.h"
#include "text/numtext.h"
#include "model/antenna.h"
#include "model/field_strength.h"
#include "model/noise.h"
#include "base/run_error.h"

namespace mvx {
namespace {

// Rounded in double, then stored: the figures come from double sums.
float whole(double x) {
    return static_cast<float>(roundHalfEven(x));
}

// A fraction as whole percent. The product stays in single precision, as the
// fraction is: 0.025 held as 0.0250000004 is 2.5 percent, which rounds to 2.
float wholePercent(float fraction) {
    return whole(100.0f * fraction);
}

// x with its magnitude held at limit, sign kept.
double clampMagnitude(double x, double limit) {
    if (std::fabs(x) > limit) return x < 0 ? -limit : limit;
    return x;
}

// Decimal digits of a whole count. Counts and S-meter excesses are plain
// integers, so the digits come straight from the integer; anything that is not
// a small whole number takes the general number text.
std::string countDigits(float n) {
    if (n >= 0 && n < 1e9f && n == std::floor(n)) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long>(n)).ptr;
        return std::string(buf, end);
    }
    return fileNum(n);
}

}  // namespace

std::string HOPTEXT(std::string_view hopseq) {
    std::string text;
    std::size_t i = 0;
    while (i < hopseq.size()) {
        std::size_t run = 1;
        while (i + run < hopseq.size() && hopseq[i + run] == hopseq[i]) ++run;
        if (run > 1) text += countDigits(static_cast<float>(run));
        text += hopseq[i];
        i += run;
    }
    return text;
}

std::string smeterText(float dbuv) {
    // Upper edges of S0 to S9; each band is (previous edge, edge].
    static constexpr float kUpperEdge[] = {-17, -11, -5, 1, 7, 13, 19, 25, 31, 37};
    for (int s = 0; s < 10; ++s) {
        if (dbuv <= kUpperEdge[s]) return std::string(1, static_cast<char>('0' + s));
    }
    return "9+" + countDigits(dbuv - 37);
}

float signalReliability(float snr_db, float snrreq_db) {
    const float m = static_cast<float>(clampMagnitude(double(snrreq_db) - snr_db, 70));
    const float q = static_cast<float>(std::pow(10.0, m / 10.0));
    const float e = static_cast<float>(clampMagnitude(double(-0.6931472f) * q, 38));
    return static_cast<float>(std::exp(double(e)));
}

PredictionRow ROWFIGURES(CurrentVariables& cv, int j) {
    PredictionRow row;
    const float f = cv.FREQ[j];
    row.FREQ = f;
    row.ROWNUMBER = cv.ROWNUMBER;
    row.freqIndex = j;
    row.elevDeg = cv.ELEV;

    const UfsResult ufs = HFP_UFS(cv.ELEV, cv.HOPANG, cv.NFH, cv.NEH, cv.NTOTH, cv.HF2, cv.HE,
                                  cv.DISTKM, cv.TXPWRDBK);

    const float gtx = ANTGAIN(cv.ANTTX, cv.GAINTX, cv.ELEV, f);
    const float grx = ANTGAIN(cv.ANTRX, cv.GAINRX, cv.ELEV, f);
    row.GAINSUM = static_cast<float>(double(gtx) + grx);

    const float sigdbw = static_cast<float>((double(ufs.UFSDBW) - cv.ABSLOSS) + row.GAINSUM);
    row.sigDbw = sigdbw;
    row.SIGDBW = whole(sigdbw);
    row.DBUV = whole(137.0 + row.SIGDBW);
    row.SMETER = smeterText(row.DBUV);

    if (!(cv.BW > 0)) throw RuntimeError(err::kIllegalFunctionCall);
    const float noisebw = static_cast<float>(double(NOISEPWR(f, cv.RXNOISECODE)) +
                                             10.0 * logTen(double(cv.BW)));
    row.noiseDbw = noisebw;
    row.NOISEBW = whole(noisebw);

    const float snr = static_cast<float>(double(sigdbw) - noisebw);
    row.snrDb = snr;
    row.SNR = whole(snr);

    const float sigrel = signalReliability(snr, cv.SNRREQ);
    row.sigRelFrac = sigrel;
    row.SIGREL = wholePercent(sigrel);

    const float score = cv.PATHSCORE < 0 ? 0.0f : cv.PATHSCORE;
    const float pathrel = static_cast<float>(score / 30.0);
    row.pathRelFrac = pathrel;
    row.PATHREL = wholePercent(pathrel);

    const float totrel = static_cast<float>(double(sigrel) * pathrel);
    row.totRelFrac = totrel;
    row.TOTREL = wholePercent(totrel);

    row.MSDEL = static_cast<float>((double(ufs.PATHKMF) + ufs.PATHKME) / 300.0);

    row.HOPTEXT = HOPTEXT(cv.HOPSEQ);
    if (!cv.HOPSEQ.empty() && cv.HOPSEQ.back() == 'E') cv.MUFO = cv.EMUF;
    row.MUFO = cv.MUFO;

    row.ELE = whole(cv.ELEV);
    return row;
}

}  // namespace mvx
