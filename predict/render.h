#pragma once
// A prediction in the format the options ask for, and the file or standard
// output it goes to.
#include <optional>
#include <string>
#include <string_view>

#include "predict/heatmap.h"
#include "predict/options.h"
#include "predict/result.h"
#include "predict/session.h"

namespace mvx::predict {

// The figure a heat map colours: --figure, else the signal-to-noise ratio.
Figure mapFigure(const Options& o);

// The heat map of one month of single-time rows: the first mode row of each
// hour and frequency colours its cell; the MUFo of an hour is that of its
// last row, as the summary's MUFo column has it. Frequencies from the lowest.
HeatMapData heatMapData(const Prediction& p, int month, Figure f);

// Choices a format cannot show: a picture is one month of the 24 hours.
Result<Done> checkFormat(const Options& o);

// The bytes of the options' format.
Result<std::string> renderPrediction(const Options& o, const Prediction& p);

// Writes `bytes` to `path` through a temporary file in the same folder that
// is renamed over it only when it is complete, so a failure leaves no file
// and an older file untouched; "-" or no path: standard output.
Result<Done> writeOutput(const std::optional<std::string>& path, std::string_view bytes);

}  // namespace mvx::predict
