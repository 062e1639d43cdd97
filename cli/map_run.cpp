/*
 * Computes a radio coverage map and delivers it as one CSV or JSON text, or as one picture per
 * time and frequency with an HTML page beside them when there are several. streamMapText and
 * makePictures do the work: they cut the times and frequencies into groups, run computeMap on each
 * group and hand finished pieces in file order to sinks given by the caller. The sinks decide
 * where the bytes go: writeMapText and writeMapPictures send them to disk or standard output,
 * runMap gathers them in memory after a size check. mapOutputPaths fixes the order of the
 * pictures, and the index passed to the picture sink has to follow it.
 */
#include "cli/map_run.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/longitude.h"
#include "hf/places.h"
#include "platform/output_files.h"
#include "platform/worker_pool.h"
#include "platform/write_all.h"
#include "render/map_coast.h"
#include "render/map_page.h"
#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

// Indexed by month - 1, so a user has to check for 1 to 12 first.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// Splits the two kinds of output: a picture holds one time and frequency, while a grid text holds
// all of them in one file.
bool isPicture(MapFormat f) {
    return f == MapFormat::Png || f == MapFormat::Svg || f == MapFormat::Pdf;
}

// Whatever is neither SVG nor PDF comes out as PNG, grid formats included, so isPicture has to be
// asked first.
ImageFormat imageFormat(MapFormat f) {
    return f == MapFormat::Svg   ? ImageFormat::Svg
           : f == MapFormat::Pdf ? ImageFormat::Pdf
                                 : ImageFormat::Png;
}

std::string extensionOf(MapFormat f) {
    switch (f) {
        case MapFormat::Png:
            return ".png";
        case MapFormat::Svg:
            return ".svg";
        case MapFormat::Pdf:
            return ".pdf";
        case MapFormat::Csv:
            return ".csv";
        case MapFormat::Json:
            return ".json";
    }
    // Reached only by a value outside the cases above.
    return "";
}

// "05" on the hour, "0530" off it.
std::string hourTag(float hhmm) {
    const std::string clock = clockText(hhmm);  // "05:30"
    // The cuts rely on two-digit hours and minutes with one character between them.
    const std::string hh = clock.substr(0, 2), mm = clock.substr(3, 2);
    return mm == "00" ? hh : hh + mm;
}

// The four-iterator form of std::equal also compares the lengths, so texts of different length are
// unequal and neither is read past its end.
bool sameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter: tolower is undefined for a negative char, which bytes above 127 are
        // where char is signed.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Bytes a map held whole holds per cell and slice: the figure of a picture,
// the line or object of a grid format's text.
std::size_t heldBytesPerCell(MapFormat f) {
    switch (f) {
        case MapFormat::Csv:
            return 40;
        case MapFormat::Json:
            return 120;
        default:
            // One float a cell; the bytes of the finished pictures are added apart, in
            // checkMapSize.
            return 4;
    }
}

// Takes a double so that an estimate too big for an integer still prints. 1,610,612,736 bytes give
// "1.5 GiB", 172,800,000 give "165 MiB".
std::string sizeText(double bytes) {
    char buf[32];
    if (bytes >= 1024.0 * 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%.1f GiB", bytes / (1024.0 * 1024 * 1024));
    else
        std::snprintf(buf, sizeof buf, "%.0f MiB", bytes / (1024.0 * 1024));
    return buf;
}

// A picture or a group's figures freed by one worker would otherwise stay in
// that worker's heap (the allocator's threshold for giving big blocks back
// rises as they are freed), and with many workers the peak grows with them:
// blocks from 256 KiB go back to the system when freed.
void bigBlocksGoBack() {
    (void)::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

// The last part of a path: what a page beside the file calls it.
std::string fileNameOf(const std::string& path) {
    // "maps/y-00.svg" gives "y-00.svg"; a path without a slash is already the name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// No output name and the name "-" mean the same thing.
bool standardOutput(const std::optional<std::string>& output) {
    return !output || *output == "-";
}

}  // namespace

// The MUF is tested first because it has no mode count to report. A count of 1 or less reads as
// the lowest mode, 3 as "best of 3 modes".
std::string modeRule(Figure figure, int modes) {
    if (figure == Figure::Mufo) return "any frequency";
    if (modes <= 1) return "lowest mode";
    return "best of " + std::to_string(modes) + " modes";
}

namespace {

// A map's rule as its title and JSON say it: the P.533 model's cells have
// the method's one mode.
std::string cellRule(const MapSetup& setup, Figure figure, int modes) {
    // The MUF is left to modeRule, so it reads "any frequency" under either model.
    if (setup.model == Model::P533 && figure != Figure::Mufo) return "P.533 model";
    return modeRule(figure, modes);
}

}  // namespace

// The MUF has no frequency of its own, so it gets a single placeholder of 0: slice counts stay
// times x frequencies, and code that prints a frequency has to test for the MUF first. Otherwise
// FREQ is read from index 1 through NFREQ into a vector that starts at 0.
std::vector<float> mapFreqs(const MapSetup& setup, const PredictionInput& base) {
    if (setup.figure == Figure::Mufo) return {0.0f};
    std::vector<float> freqs;
    for (int j = 1; j <= base.NFREQ; ++j) freqs.push_back(base.FREQ[j]);
    return freqs;
}

// Gives one path for a grid text or a single picture, empty when it goes to standard output.
// Otherwise it gives a path for each picture and then the page's. "y.svg" with one frequency at
// 00:00 and 05:30 gives y-00.svg, y-0530.svg and y.html.
Result<std::vector<std::string>> mapOutputPaths(const MapRequest& r,
                                                const std::vector<float>& times,
                                                const std::vector<float>& freqs) {
    const std::size_t slices = times.size() * freqs.size();
    if (!isPicture(r.format) || slices == 1)
        return std::vector<std::string>{standardOutput(r.output) ? std::string() : *r.output};
    // Standard output can carry one picture, not a set of them with a page.
    if (standardOutput(r.output))
        return Failure{"a map of several times or frequencies is several pictures: give -o NAME" +
                       extensionOf(r.format)};
    std::string stem = *r.output;
    std::string ext = extensionOf(r.format);
    // The format's own extension (in any case) goes after the hour: y.svg gives y-00.svg.
    if (stem.size() > ext.size() && sameNoCase(stem.substr(stem.size() - ext.size()), ext)) {
        // Keeps the extension as the user spelled it: "Y.SVG" gives "Y-00.SVG". A name that is
        // nothing but the extension fails the strict size test and stays whole as the stem, which
        // would otherwise be empty.
        ext = stem.substr(stem.size() - ext.size());
        stem.resize(stem.size() - ext.size());
    }
    std::vector<std::string> paths;
    // Frequency outside, time inside: the path of frequency f and time t sits at f * times.size()
    // + t. makePictures computes the same index, so the two have to change together.
    for (float f : freqs) {
        for (float t : times) {
            std::string p = stem + "-";
            // With a single frequency the hour alone tells the pictures apart.
            if (freqs.size() > 1) p += decimalText(f) + "MHz-";
            paths.push_back(p + hourTag(t) + ext);
        }
    }
    // The page has to stay last: the callers reach it with back().
    paths.push_back(stem + ".html");
    return paths;
}

// Each factor becomes a double before multiplying, so a huge request gives a large estimate
// instead of wrapping round to a small one. A JSON map of 60,000 cells and 24 slices counts 60,000
// x 24 x 120 = 172,800,000 bytes. For pictures, kPictureBytes is added for each slice on top of
// the cells.
Result<bool> checkMapSize(const MapRequest& r, std::size_t slices) {
    const double bytes = static_cast<double>(r.grid.cells()) * static_cast<double>(slices) *
                             static_cast<double>(heldBytesPerCell(r.format)) +
                         (isPicture(r.format) ? static_cast<double>(slices) * kPictureBytes : 0.0);
    if (bytes <= static_cast<double>(kMapHeldLimit)) return true;
    return Failure{"this map would need about " + sizeText(bytes) + " of output (limit " +
                   sizeText(static_cast<double>(kMapHeldLimit)) +
                   "): give a coarser --grid or fewer --hours or --freqs"};
}

// Keeps the order of the names and labels each mark with the text the user gave. The first name
// that cannot be placed fails the whole list.
Result<std::vector<MapMark>> resolveMarks(const std::vector<std::string>& names,
                                          const Locations* locations) {
    std::vector<MapMark> marks;
    for (const std::string& n : names) {
        Result<Place> p = parsePlace(n, locations);
        if (!p) return Failure{"--mark: " + p.error()};
        marks.push_back({utf8Text(n), {p->lat_deg, p->lonEastDeg()}});
    }
    return marks;
}

namespace {

// The CSV head line of a figure.
std::string csvHead(Figure figure) {
    // The column order has to match the fields csvRow writes; the fifth column is named after the
    // figure.
    return "time_utc,freq_mhz,lat_deg,lon_deg," + std::string(figureName(figure)) + ",mode\n";
}

// The JSON document up to the opening of its cells array; each cell then
// comes as ",\n    {...}" (the first without its comma) and kJsonEnd closes it.
std::string jsonHead(const MapRequest& r, const RunInfo& run, Figure figure, int modes,
                     const std::vector<float>& times, const std::vector<float>& freqs) {
    using Layout = JsonWriter::Layout;
    // The writer appends to s. The root object and the cells array are left open here, so its text
    // is a valid document only once kJsonEnd follows.
    std::string s;
    JsonWriter w(s);
    w.beginObject();
    w.key("program").string("hfp_predict");
    w.key("version").string(programVersion());
    w.key("map").beginObject();
    w.key("figure").string(figureName(figure));
    w.key("unit").string(figureUnit(figure));
    w.key("grid_deg").shortest(r.grid.step_deg);
    w.key("path").string(r.setup.long_path ? "long" : "short");
    w.key("transmitter").beginObject(Layout::Inline);
    w.key("name").string(run.tx.name);
    w.key("lat_deg").number(run.tx.lat_deg);
    w.key("lon_deg").number(run.tx.lon_east_deg);
    w.endObject();
    w.key("times_utc").beginArray(Layout::Inline);
    for (float t : times) w.string(clockText(t));
    w.endArray();
    w.key("freqs_mhz").beginArray(Layout::Inline);
    // The MUF's single frequency is a placeholder, so the array stays empty instead of listing 0.
    if (figure != Figure::Mufo)
        for (float f : freqs) w.number(f);
    w.endArray();
    w.key("rule").string(cellRule(r.setup, figure, modes));
    w.key("model").string(modelName(r.setup.model));
    w.endObject();
    // A cell a line; what a slice's cells share is written as JSON once.
    w.key("cells").beginArray();
    return s;
}

// Closes the cells array and then the root object. It is written by hand, as the cells are, so its
// indent has to agree with the writer's layout in jsonHead.
constexpr std::string_view kJsonEnd = "\n  ]\n}\n";

// The lines of one grid row of one slice, onto the end of `out`.
void csvRow(const MapValues& v, std::size_t t, std::size_t f, int row, std::string& out) {
    // The MUF view belongs to no frequency.
    const std::string lead = clockText(v.times[t]) + "," +
                             (v.mufView() ? std::string() : jsonNumber(v.freqs[f])) + "," +
                             shortestText(v.grid.latDeg(row)) + ",";
    const std::size_t slice = v.slice(t, f);
    // Values are indexed within their slice, modes across all slices. With 1,000 cells a slice,
    // cell 5 of slice 2 is values[5] but mode 2005.
    const std::size_t base = slice * v.grid.cells();
    const float* values = v.sliceValues(slice);
    for (int col = 0; col < v.grid.cols; ++col) {
        const std::size_t cell = v.grid.index(row, col);
        out += lead;
        out += shortestText(v.grid.lonEastDeg(col));
        out += ',';
        // NaN marks a cell with no value. Its line still gets both commas, so it ends in two empty
        // fields and the column count holds.
        if (!std::isnan(values[cell])) {
            out += jsonNumber(values[cell]);
            out += ',';
            out += v.modeText(base + cell);
        } else {
            out += ',';
        }
        out += '\n';
    }
}

// The cells of one grid row of one slice, each after its comma.
void jsonRow(const MapValues& v, std::size_t t, std::size_t f, int row, std::string& out) {
    // The time, frequency and latitude are the same along a row, so their text is made once. It
    // opens with the comma for the first cell too; whoever starts the document has to drop that
    // one.
    const std::string lead =
        ",\n    {\"time_utc\": " + jsonQuoted(clockText(v.times[t])) +
        ", \"freq_mhz\": " + (v.mufView() ? std::string("null") : jsonNumber(v.freqs[f])) +
        ", \"lat_deg\": " + shortestText(v.grid.latDeg(row)) + ", \"lon_deg\": ";
    const std::size_t slice = v.slice(t, f);
    const std::size_t base = slice * v.grid.cells();
    const float* values = v.sliceValues(slice);
    for (int col = 0; col < v.grid.cols; ++col) {
        const std::size_t cell = v.grid.index(row, col);
        out += lead;
        out += shortestText(v.grid.lonEastDeg(col));
        // JSON has no NaN, so a cell without a value gets null for both its value and its mode.
        if (std::isnan(values[cell])) {
            out += ", \"value\": null, \"mode\": null}";
        } else {
            out += ", \"value\": ";
            out += jsonNumber(values[cell]);
            out += ", \"mode\": ";
            // A map computed without keep_modes has values but no mode table to look up, so the
            // mode is null.
            out += v.mode.empty() ? std::string("null") : jsonQuoted(v.modeText(base + cell));
            out += '}';
        }
    }
}

using RowText = void (*)(const MapValues&, std::size_t, std::size_t, int, std::string&);

// Every row of every slice of v in file order, onto the end of `out`.
void allRows(const MapValues& v, RowText rowText, std::string& out) {
    // Grid texts run time first, then frequency, then row, whereas pictures run frequency first.
    // streamMapText has to give the same order as this.
    for (std::size_t t = 0; t < v.times.size(); ++t)
        for (std::size_t f = 0; f < v.freqs.size(); ++f)
            for (int row = 0; row < v.grid.rows; ++row) rowText(v, t, f, row, out);
}

// The grid cells formatted at a time: a few MB of text at most.
constexpr std::size_t kTextBatchCells = std::size_t{1} << 16;

}  // namespace

// Holds the whole text in memory. The reserve is only an estimate that saves regrowing the string;
// a longer text still fits.
std::string mapCsv(const MapValues& v) {
    std::string s = csvHead(v.figure);
    s.reserve(v.slices() * v.grid.cells() * 32);
    allRows(v, csvRow, s);
    return s;
}

std::string mapJson(const MapValues& v, const MapRequest& r, const RunInfo& run) {
    std::string s = jsonHead(r, run, v.figure, v.modes, v.times, v.freqs);
    // Remembers where the head ends, which is where the first cell's comma will land.
    const std::size_t head = s.size();
    s.reserve(v.slices() * v.grid.cells() * 120);
    allRows(v, jsonRow, s);
    // Had no cell been written, head would equal the size and the erase would remove nothing.
    s.erase(head, 1);  // the first cell has no comma before it
    s += kJsonEnd;
    return s;
}

namespace {

// What every map run refuses before a cell is computed.
Result<Done> checkMapRun(const MapRequest& r, const PredictionInput& base) {
    if (base.NMONTHS != 1) return Failure{"a map is for one month: give one --month"};
    // Hops are refused for every format, grid texts included.
    if (r.setup.figure == Figure::Hops) return Failure{"hops are not a number to colour"};
    // The group sizes are clamped between 1 and the number of times or frequencies, and std::clamp
    // is undefined when the upper bound is below the lower. This check keeps both counts at 1 or
    // more.
    if (base.NTIMES < 1 || base.NFREQ < 1) return Failure{"a map needs a time and a frequency"};
    return Done{};
}

// TIMES counts from 1 in the input; the vector counts from 0, which is why parts copied back into
// an input add 1 to the index.
std::vector<float> mapTimes(const PredictionInput& base) {
    std::vector<float> times;
    for (int i = 1; i <= base.NTIMES; ++i) times.push_back(base.TIMES[i]);
    return times;
}

}  // namespace

// Sends the head, the rows and the ending to put in file order, and stops at the first failure. By
// then put may already have taken part of the text, so a caller that must not leave half a file
// has to hold it back until this returns well.
Result<bool> streamMapText(const MapRequest& r, const PredictionInput& base, const RunInfo& run,
                           WorkerPool& pool, const TextSink& put, std::size_t group_cell_slices) {
    if (r.format != MapFormat::Csv && r.format != MapFormat::Json)
        return Failure{"only a CSV or JSON map is text"};
    if (Result<Done> ok = checkMapRun(r, base); !ok) return ok.failure();
    const std::vector<float> times = mapTimes(base);
    const std::vector<float> freqs = mapFreqs(r.setup, base);
    MapSetup setup = r.setup;
    // The mode column needs the mode of each cell, whatever the request's own setup says.
    setup.keep_modes = true;
    const bool json = r.format == MapFormat::Json;
    // Used only for the rule in the JSON head, where 0 reads as 1 and 25 as 10; computeMap gets
    // setup.modes as it was asked for.
    const int modes = setup.figure == Figure::Mufo ? 1 : std::clamp(setup.modes, 1, 10);
    // The head goes out before any cell is computed, so a sink that cannot be written fails at
    // once and not after a long run.
    if (Result<bool> ok =
            put(json ? jsonHead(r, run, setup.figure, modes, times, freqs) : csvHead(setup.figure));
        !ok)
        return ok;
    const RowText rowText = json ? jsonRow : csvRow;
    bool first = true;
    // Rows are batched by cell count: 65,536 cells at 360 columns make 182 rows. A grid wider than
    // the batch still goes one row at a time.
    const std::size_t rows_at_once =
        std::max<std::size_t>(1, kTextBatchCells / static_cast<std::size_t>(r.grid.cols));
    std::vector<std::string> texts;
    // A group of slices at a time, as many as group_cell_slices allows: whole
    // hours while they fit (the engine's setup for a path is shared by its
    // times and frequencies), else some frequencies of one hour. A cell's
    // run at a part of the times and frequencies gives the rows the whole
    // run would (they share no state), so memory holds one group's figures
    // and a batch of its text, whatever the request.
    const std::size_t cells = r.grid.cells();
    const std::size_t nfreq = freqs.size();
    // With 10,000 cells, 5 frequencies and room for 200,000 cell slices, an hour takes 50,000, so
    // 4 hours go together. A result of 0 is raised to one hour.
    const std::size_t hours_at_once = std::clamp<std::size_t>(
        group_cell_slices / std::max<std::size_t>(1, cells * nfreq), 1, times.size());
    // With room for only 30,000 in the same example, one hour is taken at 3 frequencies a time. A
    // map of a single hour also comes here, and gets all its frequencies if they fit.
    const std::size_t freqs_at_once =
        hours_at_once > 1 ? nfreq : std::clamp<std::size_t>(group_cell_slices / cells, 1, nfreq);
    for (std::size_t t0 = 0; t0 < times.size(); t0 += hours_at_once) {
        const std::size_t nt = std::min(hours_at_once, times.size() - t0);
        // Splitting the frequencies keeps the file order only because the hours are then taken one
        // by one: no later hour is written before the last frequency of this one.
        for (std::size_t f0 = 0; f0 < nfreq; f0 += freqs_at_once) {
            const std::size_t nf = std::min(freqs_at_once, nfreq - f0);
            // A copy, so base stays whole for the next group. Only the counts and the first
            // entries are replaced; entries beyond the new counts keep old values and must not be
            // read.
            PredictionInput part = base;
            part.NTIMES = static_cast<float>(nt);
            for (std::size_t i = 0; i < nt; ++i)
                part.TIMES[static_cast<int>(i) + 1] = times[t0 + i];
            // The MUF view leaves the input's frequencies alone, since freqs holds only its
            // placeholder.
            if (setup.figure != Figure::Mufo) {
                part.NFREQ = static_cast<float>(nf);
                for (std::size_t j = 0; j < nf; ++j)
                    part.FREQ[static_cast<int>(j) + 1] = freqs[f0 + j];
            }
            Result<MapValues> v = computeMap(part, setup, r.grid, pool);
            if (!v) return v.failure();
            for (std::size_t t = 0; t < nt; ++t) {
                // Bounded by the frequencies the result holds, which also suits the MUF view.
                for (std::size_t f = 0; f < v->freqs.size(); ++f) {
                    for (std::size_t row0 = 0; row0 < static_cast<std::size_t>(r.grid.rows);
                         row0 += rows_at_once) {
                        const std::size_t n =
                            std::min(rows_at_once, static_cast<std::size_t>(r.grid.rows) - row0);
                        texts.resize(n);
                        // The workers format rows in parallel, each writing only its own texts[i].
                        // The calling thread then passes them to put in row order, so put needs no
                        // lock and the text does not depend on which worker finishes first.
                        pool.forEach(n, [&](std::size_t, std::size_t i) {
                            texts[i].clear();
                            rowText(*v, t, f, static_cast<int>(row0 + i), texts[i]);
                        });
                        for (const std::string& text : texts) {
                            std::string_view piece = text;
                            // Drops the comma before the first cell of the whole document. The
                            // flag is cleared after the first piece and not per group, as later
                            // groups need their commas.
                            if (first && json) piece.remove_prefix(1);
                            first = false;
                            if (Result<bool> ok = put(piece); !ok) return ok;
                        }
                    }
                }
            }
        }
    }
    if (json) return put(kJsonEnd);
    return true;
}

// Standard output gets the text as it is made, so a failure midway leaves a partial text there. A
// named file is committed only after streamMapText has succeeded.
Result<bool> writeMapText(const MapRequest& r, const PredictionInput& base, const RunInfo& run,
                          const std::vector<std::string>& inputs) {
    bigBlocksGoBack();
    ThreadPool pool(r.jobs);
    if (standardOutput(r.output)) {
        return streamMapText(r, base, run, pool, [](std::string_view piece) -> Result<bool> {
            // writeAll gives 0 on success and otherwise an error number that strerror can put into
            // words.
            if (const int e = writeAll(STDOUT_FILENO, piece); e != 0)
                return Failure{std::string("cannot write to standard output: ") + std::strerror(e)};
            return true;
        });
    }
    OutputStream file;
    if (std::optional<OutputError> e = file.open(*r.output, inputs)) return Failure{e->message()};
    Result<bool> ok =
        streamMapText(r, base, run, pool, [&](std::string_view piece) -> Result<bool> {
            if (std::optional<OutputError> e = file.write(piece)) return Failure{e->message()};
            return true;
        });
    if (!ok) return ok;
    if (std::optional<OutputError> e = file.commit()) return Failure{e->message()};
    return true;
}

Result<bool> writeMapPictures(const MapRequest& r, const PredictionInput& base, const RunInfo& run,
                              const std::vector<std::string>& inputs) {
    std::vector<float> times;
    for (int i = 1; i <= base.NTIMES; ++i) times.push_back(base.TIMES[i]);
    Result<std::vector<std::string>> paths = mapOutputPaths(r, times, mapFreqs(r.setup, base));
    if (!paths) return paths.failure();
    bigBlocksGoBack();
    ThreadPool pool(r.jobs);
    // Every file stays a temporary (each its own) until all are complete.
    std::vector<OutputStream> files(paths->size());
    // More than one path means several pictures with the page last, the same condition under which
    // makePictures calls the page sink. A single picture has no page, and back() would be the
    // picture itself.
    const bool with_page = paths->size() > 1;
    if (with_page) {
        // Opened ahead of the pictures because makePictures sends the page's head before the first
        // of them.
        if (std::optional<OutputError> e = files.back().open(paths->back(), inputs, true))
            return Failure{e->message()};
    }
    Result<bool> ok = makePictures(
        r, base, run, pool,
        [&](std::size_t i, std::string&& bytes) -> Result<bool> {
            const std::string& path = (*paths)[i];
            // An empty path occurs only for a single picture sent to standard output, so pictures
            // cannot run together there.
            if (path.empty()) {
                if (const int e = writeAll(STDOUT_FILENO, bytes); e != 0)
                    return Failure{std::string("cannot write to standard output: ") +
                                   std::strerror(e)};
                return true;
            }
            // Opened only once the picture is ready, so one that fails to render does not open its
            // file.
            if (std::optional<OutputError> e = files[i].open(path, inputs, true))
                return Failure{e->message()};
            if (std::optional<OutputError> e = files[i].write(bytes)) return Failure{e->message()};
            return true;
        },
        [&](std::string_view piece) -> Result<bool> {
            if (std::optional<OutputError> e = files.back().write(piece))
                return Failure{e->message()};
            return true;
        });
    if (!ok) return ok;
    // What is written in place first, then the names.
    for (bool renames : {false, true}) {
        for (std::size_t i = 0; i < paths->size(); ++i) {
            // A picture sent to standard output opened no file, so there is nothing to commit.
            if ((*paths)[i].empty() || files[i].renames() != renames) continue;
            if (std::optional<OutputError> e = files[i].commit()) return Failure{e->message()};
        }
    }
    return true;
}

// Builds three lines: what is shown and when, where it is sent from and under what solar activity,
// and the station settings with the grid step.
std::vector<std::string> mapTitle(const RunInfo& run, const MapRequest& r, int month,
                                  float time_hhmm, float freq_mhz) {
    const std::string unit = figureUnit(r.setup.figure);
    std::string figure = figureLabel(r.setup.figure);
    if (!unit.empty()) figure += " (" + unit + ")";
    // A month outside 1 to 12 is shown as its number, for example "month 13", instead of reading
    // past the table.
    const std::string month_name =
        month >= 1 && month <= 12 ? kMonthNames[month - 1] : "month " + std::to_string(month);
    std::vector<std::string> t;
    // For the MUF freq_mhz is only the placeholder 0, so it is left out.
    const std::string at = r.setup.figure == Figure::Mufo
                               ? " of the path, "
                               : " at " + decimalText(freq_mhz) + " MHz, ";
    t.push_back(figure + at + clockText(time_hhmm) + " UTC, " + month_name + ", " +
                cellRule(r.setup, r.setup.figure, r.setup.modes));
    std::string solar = "SSN " + decimalText(run.ssn);
    // A flux of 0 or less counts as not given and is not shown.
    if (run.sfn > 0) solar += " (SFI " + decimalText(run.sfn) + ")";
    // RunInfo holds longitudes east, while coordinatesName is given them west, hence the
    // conversion.
    t.push_back("From " + run.tx.name + " (" +
                coordinatesName(run.tx.lat_deg, westFromEast(run.tx.lon_east_deg)) + "), " +
                (r.setup.long_path ? "long" : "short") + " path, " + solar);
    t.push_back(decimalText(run.power_kw) + " kW, antennas " + run.tx.antenna + " / " +
                run.rx.antenna + ", " + decimalText(run.bandwidth_hz) + " Hz, S/N needed " +
                decimalText(run.snr_db) + " dB, grid " + shortestText(r.grid.step_deg) + " deg");
    return t;
}

Result<std::vector<OutputFile>> runMap(const MapRequest& r, const PredictionInput& base,
                                       const RunInfo& run) {
    // The pool lives for this one call; a caller with several maps to run can pass its own to the
    // other overload.
    ThreadPool pool(r.jobs);
    return runMap(r, base, run, pool);
}

// Returns the finished files in memory without writing them. That is why it checks the size, which
// the streaming writers do not.
Result<std::vector<OutputFile>> runMap(const MapRequest& r, const PredictionInput& base,
                                       const RunInfo& run, WorkerPool& pool) {
    // checkMapRun makes these checks again later; here they come ahead of any complaint about
    // paths or size.
    if (base.NMONTHS != 1) return Failure{"a map is for one month: give one --month"};
    if (r.setup.figure == Figure::Hops) return Failure{"hops are not a number to colour"};
    std::vector<float> times;
    for (int i = 1; i <= base.NTIMES; ++i) times.push_back(base.TIMES[i]);
    const std::vector<float> freqs = mapFreqs(r.setup, base);
    Result<std::vector<std::string>> paths = mapOutputPaths(r, times, freqs);
    if (!paths) return paths.failure();
    if (Result<bool> size = checkMapSize(r, times.size() * freqs.size()); !size)
        return size.failure();
    if (!isPicture(r.format)) {
        std::string text;
        Result<bool> ok = streamMapText(r, base, run, pool, [&](std::string_view piece) {
            text += piece;
            return Result<bool>(true);
        });
        if (!ok) return ok.failure();
        // The path is empty for standard output, which is how writeOutputs recognises it.
        return std::vector<OutputFile>{{(*paths)[0], std::move(text)}};
    }

    std::vector<OutputFile> files(paths->size());
    // Files and paths share their indexes, so the picture sink can store by index and the page
    // sink can use the last entry. With a single picture the page sink is not called, and that
    // last entry stays the picture's.
    for (std::size_t i = 0; i < paths->size(); ++i) files[i].path = (*paths)[i];
    Result<bool> ok = makePictures(
        r, base, run, pool,
        [&](std::size_t i, std::string&& bytes) {
            files[i].bytes = std::move(bytes);
            return Result<bool>(true);
        },
        [&](std::string_view piece) {
            files.back().bytes += piece;
            return Result<bool>(true);
        });
    if (!ok) return ok.failure();
    return files;
}

// Renders one picture for each time and frequency, and calls both sinks from the calling thread in
// page order: the page's head, then for each picture its page piece and its bytes, then the tail.
// The page sink is used only when there is more than one picture.
Result<bool> makePictures(const MapRequest& r, const PredictionInput& base, const RunInfo& run,
                          WorkerPool& pool, const PictureSink& picture, const TextSink& page,
                          std::size_t group_cell_slices) {
    if (!isPicture(r.format)) return Failure{"a CSV or JSON map is not pictures"};
    if (Result<Done> ok = checkMapRun(r, base); !ok) return ok.failure();
    const std::vector<float> times = mapTimes(base);
    const std::vector<float> freqs = mapFreqs(r.setup, base);
    MapSetup setup = r.setup;
    // A picture is drawn from the values alone, so the modes need no memory.
    setup.keep_modes = false;
    const int month = static_cast<int>(base.MONTHS[1]);
    // The setup holds longitude west, the drawing code takes it east.
    const LatLon tx{r.setup.tx_lat_deg, static_cast<double>(eastFromWest(r.setup.tx_lon_west_deg))};
    const MapLayout layout = mapLayout(r.projection, tx, 3);
    MapPicture common;
    common.grid = r.grid;
    common.transmitter = tx;
    common.marks = r.marks;
    common.legend = figureLabel(r.setup.figure);
    if (!figureUnit(r.setup.figure).empty())
        common.legend += " (" + figureUnit(r.setup.figure) + ")";
    common.scale = mapScale(r.setup.figure);
    if (r.setup.figure == Figure::Mufo) common.no_mode_text = "no path MUF";
    // The shared legend keys the night side; each picture has its own sun.
    if (!times.empty()) common.sun = mapSun(month, times.front());

    // The pictures go in the page's order (every time of a frequency, then
    // the next frequency), so the cells are computed in groups of that
    // order: the whole map when it fits in group_cell_slices, else some
    // hours of one frequency at a time.
    const std::size_t cells = r.grid.cells();
    const std::size_t count = times.size() * freqs.size();
    const bool whole = cells * count <= group_cell_slices;
    // With 10,000 cells, 24 times, 3 frequencies and room for 200,000 cell slices, the map needs
    // 720,000 and is not whole. Each frequency then runs in groups of 20 and 4 hours.
    const std::size_t hours_at_once =
        whole ? times.size() : std::clamp<std::size_t>(group_cell_slices / cells, 1, times.size());
    const std::string mime = r.format == MapFormat::Svg   ? "image/svg+xml"
                             : r.format == MapFormat::Pdf ? "application/pdf"
                                                          : "image/png";
    // The pictures' own names, for a page that links them.
    std::vector<std::string> names;
    // Linked pages need real file names, so mapOutputPaths refuses a request to standard output
    // here, before any cell is computed.
    if (r.page_links && count > 1) {
        Result<std::vector<std::string>> paths = mapOutputPaths(r, times, freqs);
        if (!paths) return paths.failure();
        names = std::move(*paths);
    }
    if (count > 1) {
        const std::string title = "Coverage from " + run.tx.name + ", " +
                                  (month >= 1 && month <= 12 ? kMonthNames[month - 1] : "") + ", " +
                                  figureLabel(r.setup.figure);
        if (Result<bool> ok = page(pageHead(title, times, freqs)); !ok) return ok;
    }

    MapOverlay overlay;
    PixelCells pixels;
    bool first = true;
    // Pictures made at a time: each is held until written.
    const std::size_t batch = std::clamp<std::size_t>(pool.workers(), 1, 4);
    std::vector<Result<std::string>> made;
    std::vector<std::string> pieces;  // of the page, one a picture
    // With one frequency each hour is drawn once, so there would be nothing to share.
    const bool share_daylight = freqs.size() > 1;
    // Indexed by hour across the whole run, not within a group, so a night side found for the
    // first frequency serves the later ones.
    std::vector<std::optional<DaylightMap>> daylight(times.size());
    // One pass when the map is whole, else one pass a frequency. In a whole map the bands after
    // the first are opened in the delivery loop below.
    for (std::size_t f0 = 0; f0 < freqs.size(); f0 += whole ? freqs.size() : 1) {
        const std::size_t nf = whole ? freqs.size() : 1;
        if (count > 1) {
            if (Result<bool> ok = page(pageBandStart); !ok) return ok;
        }
        for (std::size_t t0 = 0; t0 < times.size(); t0 += hours_at_once) {
            const std::size_t nt = std::min(hours_at_once, times.size() - t0);
            PredictionInput part = base;
            part.NTIMES = static_cast<float>(nt);
            for (std::size_t i = 0; i < nt; ++i)
                part.TIMES[static_cast<int>(i) + 1] = times[t0 + i];
            if (setup.figure != Figure::Mufo) {
                part.NFREQ = static_cast<float>(nf);
                for (std::size_t j = 0; j < nf; ++j)
                    part.FREQ[static_cast<int>(j) + 1] = freqs[f0 + j];
            }
            // The outlines, frame and legend (and with them the fonts) need
            // no values: one worker draws them beside the first group's
            // cells, which take every other worker, and then starts on the
            // cell under each pixel. The pool hands out the oldest work
            // first, so the others take up those pixel rows only when no
            // cells are left to begin: the table is made on all workers in
            // the cells' last stretch instead of after them.
            std::optional<Result<MapValues>> values;
            // The two tasks write different variables, and these are read only after forEach
            // returns, so they need no lock. Both tasks use the same pool inside it, so forEach
            // has to allow calls from its own tasks. Later groups run only task 0 and reuse the
            // overlay and pixel table.
            pool.forEach(first ? 2 : 1, [&](std::size_t, std::size_t task) {
                if (task == 0) {
                    values = computeMap(part, setup, r.grid, pool);
                } else {
                    landOutlines();
                    if (r.format == MapFormat::Png) overlay = mapOverlay(common, layout);
                    pixels = pixelCells(layout, r.grid, pool);
                }
            });
            if (!*values) return values->failure();
            first = false;
            const MapValues& v = **values;
            // The group's pictures in page order, a batch at a time.
            std::vector<std::pair<std::size_t, std::size_t>> order;  // (f, t) in the group
            for (std::size_t f = 0; f < nf; ++f)
                for (std::size_t t = 0; t < nt; ++t) order.emplace_back(f, t);
            for (std::size_t k0 = 0; k0 < order.size(); k0 += batch) {
                const std::size_t n = std::min(batch, order.size() - k0);
                // Each hour's night side, found once for all its frequencies.
                if (share_daylight) {
                    // Filled here, before the workers start, so that they only read it. The vector
                    // keeps its size, so the pointers handed to pictures stay valid.
                    for (std::size_t k = 0; k < n; ++k) {
                        const std::size_t t = t0 + order[k0 + k].second;
                        if (!daylight[t])
                            daylight[t] = daylightMap(mapSun(month, times[t]), pixels, pool);
                    }
                }
                // Placeholders, so that each worker can assign its own slot without the vectors
                // growing under the others.
                made.assign(n, Failure{""});
                pieces.assign(n, std::string());
                pool.forEach(n, [&](std::size_t, std::size_t k) {
                    const auto [f, t] = order[k0 + k];
                    MapPicture pic = common;
                    pic.values = v.sliceValues(v.slice(t, f));
                    pic.title = mapTitle(run, r, month, times[t0 + t], freqs[f0 + f]);
                    pic.sun = mapSun(month, times[t0 + t]);
                    if (share_daylight) pic.daylight = &*daylight[t0 + t];
                    made[k] = renderMap(pic, layout, pixels, imageFormat(r.format), &pool,
                                        overlay.surface ? &overlay : nullptr);
                    // The page's piece too, on the worker: its base64 is no
                    // small part of a picture's time.
                    if (count > 1 && made[k]) {
                        // The position in the whole map, not in the group: with 24 times,
                        // frequency 2 and time 5 give 2 x 24 + 5 = 53, the same place as in
                        // mapOutputPaths.
                        const std::size_t index = (f0 + f) * times.size() + t0 + t;
                        pieces[k] = r.page_links ? pagePictureLink(fileNameOf(names[index]))
                                                 : pagePicture(mime, *made[k]);
                    }
                });
                for (std::size_t k = 0; k < n; ++k) {
                    // Results are looked at in page order, so the failure reported is the first in
                    // that order, whichever worker met one first.
                    if (!made[k]) return made[k].failure();
                    const auto [f, t] = order[k0 + k];
                    const std::size_t index = (f0 + f) * times.size() + t0 + t;
                    if (count > 1) {
                        // A new frequency inside a whole map closes one band and opens the next.
                        // In a split map f is always 0, and the outer loop opens and closes the
                        // bands instead.
                        if (f > 0 && t == 0) {
                            if (Result<bool> ok = page(pageBandEnd); !ok) return ok;
                            if (Result<bool> ok = page(pageBandStart); !ok) return ok;
                        }
                        if (Result<bool> ok = page(pieces[k]); !ok) return ok;
                        // Lets go of the page text at once; an embedded picture's piece is larger
                        // than the picture itself.
                        pieces[k] = std::string();
                    }
                    // Moves the bytes out, which is possible because the page's piece was already
                    // made from them.
                    if (Result<bool> ok = picture(index, std::move(*made[k])); !ok) return ok;
                    made[k] = Failure{""};
                }
            }
        }
        if (count > 1) {
            if (Result<bool> ok = page(pageBandEnd); !ok) return ok;
        }
    }
    if (count > 1) return page(pageTail());
    return true;
}

// Writes the named files first, as one set, and sends the rest to standard output only if that
// went well.
Result<bool> writeOutputs(const std::vector<OutputFile>& files,
                          const std::vector<std::string>& inputs) {
    std::vector<OutputItem> items;
    for (const OutputFile& f : files)
        if (!f.path.empty()) items.push_back({f.path, f.bytes});
    // The qualifier reaches the function of the outer namespace, not this one of the same name.
    if (std::optional<OutputError> e = mvx::writeOutputs(items, inputs))
        return Failure{e->message()};
    for (const OutputFile& f : files) {
        if (!f.path.empty()) continue;
        if (const int e = writeAll(STDOUT_FILENO, f.bytes); e != 0)
            return Failure{std::string("cannot write to standard output: ") + std::strerror(e)};
    }
    return true;
}

namespace {

MapFormat mapFormatOf(OutputFormat f) {
    switch (f) {
        case OutputFormat::Svg:
            return MapFormat::Svg;
        case OutputFormat::Pdf:
            return MapFormat::Pdf;
        case OutputFormat::Csv:
            return MapFormat::Csv;
        case OutputFormat::Json:
            return MapFormat::Json;
        // Output formats with no map form of their own fall back to PNG.
        default:
            return MapFormat::Png;
    }
}

}  // namespace

// Combines the command line with the origin that mapOrigin takes from the point request and the
// defaults. Options not given get the map defaults. The output name and the marks are not set
// here, so the caller has to fill them in.
MapRequest mapRequestOf(const Options& o, const Request& point, const Defaults& defaults) {
    MapRequest request;
    const MapOrigin origin = mapOrigin(point, defaults);
    request.setup.tx_lat_deg = origin.tx_lat_deg;
    // Kept west here; makePictures turns it east for drawing.
    request.setup.tx_lon_west_deg = origin.tx_lon_west_deg;
    request.setup.long_path = origin.long_path;
    request.setup.min_elevation_deg = origin.min_elevation_deg;
    request.setup.figure = o.figure.value_or(kDefaultPictureFigure);
    request.setup.modes = o.modes ? o.modes->count : kDefaultPictureModes;
    request.setup.model = o.model;
    // Without a job count, 0 is passed on as the size given to ThreadPool.
    request.jobs = o.jobs.value_or(0);
    request.grid = MapGrid::withStep(o.grid_deg.value_or(kDefaultGridDeg));
    request.projection = o.projection.value_or(Projection::Azimuthal);
    request.format = mapFormatOf(o.format);
    request.page_links = o.page_links;
    return request;
}

}  // namespace mvx::predict
