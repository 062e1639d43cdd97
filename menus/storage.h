#pragma once
// STORAGE: the frequency file HFP_FREQ.DAT, one line of up to nine
// comma-separated frequencies (MHz) ended by CR LF.
#include <string>

#include "core/current_variables.h"

namespace mvx {

inline constexpr const char* kFreqFile = "HFP_FREQ.DAT";

// STOREFREQ: writes freq(1)..freq(n) as one line; with n outside 1..9 the file
// is created empty. The file is replaced whole (temporary file and rename), so
// a failed store leaves the previous file as it was. Throws RuntimeError.
void STOREFREQ(const List<float, 9>& freq, float n, const std::string& path = kFreqFile);

// The contents of a frequency file as loaded: at most nine values, each one
// outside 1.8..30 MHz replaced by 30.
struct StoredFrequencies {
    List<float, 9> freq;
    int count = 0;
};

// Reads the file as a stream of numbers separated by commas or line ends,
// stopping after nine. Throws RuntimeError: 53 when the file is missing (or
// another file error), 13 when an item is not a number.
StoredFrequencies loadFrequencyFile(const std::string& path = kFreqFile);

}  // namespace mvx
