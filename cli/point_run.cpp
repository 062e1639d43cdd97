#include "cli/point_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "base/file_names.h"
#include "hf/map_compute.h"
#include "platform/output_files.h"
#include "platform/write_all.h"

namespace mvx::predict {

namespace {

bool isPicture(OutputFormat f) {
    return f == OutputFormat::Svg || f == OutputFormat::Png || f == OutputFormat::Pdf;
}

ImageFormat imageOf(OutputFormat f) {
    if (f == OutputFormat::Png) return ImageFormat::Png;
    if (f == OutputFormat::Pdf) return ImageFormat::Pdf;
    return ImageFormat::Svg;
}

std::string systemError(int e) {
    return std::strerror(e);
}

}  // namespace

Figure mapFigure(const Options& o) {
    return o.figure.value_or(kDefaultPictureFigure);
}

Options withPictureDefaults(Options o) {
    if (o.map || !isPicture(o.format)) return o;
    if (mapFigure(o) == Figure::Mufo) {
        // The path MUF comes from the probe frequencies, one mode each.
        o.freqs = Frequencies{FrequencyChoice::List,
                              std::vector<float>(kMufProbeMhz.begin(), kMufProbeMhz.end())};
        o.modes = ModeChoice{};
        o.modes->count = 1;
    } else if (!o.modes) {
        o.modes = ModeChoice{};
        o.modes->count = kDefaultPictureModes;
    }
    return o;
}

std::string heatMapRule(const Options& o) {
    if (mapFigure(o) == Figure::Mufo) return "path MUF at any frequency";
    if (o.model == Model::P533) return "P.533 model";
    if (!o.modes || o.modes->kind == ModeChoice::Kind::Count) {
        const int n = o.modes ? o.modes->count : 1;
        return n <= 1 ? "lowest mode" : "best of " + std::to_string(n) + " modes";
    }
    return o.modes->kind == ModeChoice::Kind::SingleE ? "single E hop" : "best of the listed modes";
}

HeatMapData heatMapData(const Prediction& p, int month, Figure f, const std::string& rule) {
    HeatMapData d;
    const std::vector<float>& freqs = p.run.freqs_mhz;
    std::vector<std::size_t> order(freqs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return freqs[a] < freqs[b]; });
    // Frequency index j (1-based) of the run to the picture's row.
    std::vector<std::size_t> row_of(freqs.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
        d.freqs_mhz.push_back(freqs[order[r]]);
        row_of[order[r]] = r;
    }
    d.cells.resize(freqs.size());
    std::vector<std::array<const PredictionRow*, kMapHours>> best(freqs.size());
    for (auto& b : best) b.fill(nullptr);
    std::array<std::vector<const PredictionRow*>, kMapHours> hour_rows;
    for (const OutputRow& r : p.rows) {
        if (r.month != month || r.no_mode) continue;
        const double hour = std::floor(static_cast<double>(r.time));
        if (hour != static_cast<double>(r.time) || hour < 0 || hour >= kMapHours) continue;
        const auto h = static_cast<std::size_t>(hour);
        d.mufo_mhz[h] = r.row.MUFO;
        hour_rows[h].push_back(&r.row);
        const int j = r.row.freqIndex;
        if (j < 1 || static_cast<std::size_t>(j) > freqs.size()) continue;
        const PredictionRow*& b = best[row_of[static_cast<std::size_t>(j - 1)]][h];
        if (b == nullptr || betterMode(r.row, *b)) b = &r.row;
    }
    for (std::size_t i = 0; i < best.size(); ++i) {
        for (std::size_t h = 0; h < kMapHours; ++h) {
            if (f == Figure::Mufo) {
                // The hour's path MUF in every row: it belongs to no frequency.
                d.cells[i][h] = pathMuf(hour_rows[h]);
            } else if (best[i][h] != nullptr) {
                d.cells[i][h] = figureValue(*best[i][h], f);
            }
        }
    }
    if (f == Figure::Mufo) {
        for (std::size_t h = 0; h < kMapHours; ++h) d.mufo_mhz[h] = pathMuf(hour_rows[h]);
        d.no_mode_text = "no path MUF";
    }
    d.title = heatMapTitle(p.run, month, f);
    if (!rule.empty() && !d.title.empty()) d.title.front() += ", " + rule;
    const std::string unit = figureUnit(f);
    d.legend = figureLabel(f) + (unit.empty() ? "" : " (" + unit + ")");
    d.scale = defaultScale(f);
    return d;
}

Result<Done> checkFormat(const Options& o) {
    if (!isPicture(o.format)) return Done{};
    if (o.times) return Failure{"a picture shows the 24 hours; leave out --hours"};
    if (o.months.size() > 1) return Failure{"a picture shows one month; give one --month"};
    return Done{};
}

Result<std::string> renderPrediction(const Options& o, const Prediction& p) {
    switch (o.format) {
        case OutputFormat::Summary:
            return p.summary;
        case OutputFormat::Pages:
            return p.pages;
        case OutputFormat::Csv:
            return csvText(p.run, p.rows);
        case OutputFormat::Json:
            return jsonText(p.run, p.rows);
        case OutputFormat::Text:  // only --best and --to take it
        case OutputFormat::Svg:
        case OutputFormat::Png:
        case OutputFormat::Pdf:
            break;
    }
    const int month = p.run.months.empty() ? 0 : p.run.months.front();
    return renderHeatMap(heatMapData(p, month, mapFigure(o), heatMapRule(o)), imageOf(o.format));
}

std::vector<std::string> runInputs(const Options& o) {
    const std::string settings = o.settings.value_or(kSettingsFile);
    const std::size_t slash = settings.rfind('/');
    const std::string folder =
        o.settings && slash != std::string::npos ? settings.substr(0, slash + 1) : "";
    std::vector<std::string> inputs = {settings, folder + kDisplayTypesFile};
    // Without --locations the folder's own location file is read when a place
    // needs it, so it is an input as well.
    inputs.push_back(o.locations.value_or(kDefaultLocationFile));
    if (o.station) inputs.push_back(*o.station);  // the home station read
    return inputs;
}

Result<Done> checkOutputTargets(const Options& o, const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& p : paths)
        if (!p.empty() && p != "-") files.push_back(p);
    if (std::optional<OutputError> e = checkOutputs(files, runInputs(o)))
        return Failure{e->message()};
    return Done{};
}

Result<Done> writeOutput(const std::optional<std::string>& path, std::string_view bytes,
                         const std::vector<std::string>& inputs) {
    if (!path || *path == "-") {
        if (const int e = writeAll(STDOUT_FILENO, bytes); e != 0)
            return Failure{"cannot write to standard output: " + systemError(e)};
        return Done{};
    }
    if (std::optional<OutputError> e = writeOutputs({{*path, bytes}}, inputs))
        return Failure{e->message()};
    return Done{};
}

}  // namespace mvx::predict
