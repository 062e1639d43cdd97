#include "hf/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "base/version.h"
#include "hf/operating_modes.h"
#include "model/bands.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx::predict {

namespace {

// The limits of the interactive menus.
constexpr std::size_t kMaxFreqs = 9;
constexpr std::size_t kMaxMonths = 12;
constexpr std::size_t kMaxTimes = 50;
constexpr int kMaxModes = 10;
constexpr std::size_t kMaxHopList = 10;
constexpr int kMaxHopCount = 99;  // the menu takes any count; two digits keep texts sane
constexpr float kMaxUserGainDbi = 40;
constexpr float kLowestSfn = 63.75f;
constexpr float kMaxMinElevation = 88;  // the hop search limits the angle to 88
constexpr float kF2Low = 100, kF2High = 600;
constexpr float kELow = 90, kEHigh = 150;

using Message = std::optional<std::string>;

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> splitList(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        std::string_view part =
            s.substr(start, comma == std::string_view::npos ? s.npos : comma - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        parts.push_back(part);
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// A number read by the menus' rules, straight into single precision; an
// empty text is not a number here (the menus read it as 0).
std::optional<float> number(std::string_view s) {
    if (s.find_first_not_of(" \t") == std::string_view::npos) return std::nullopt;
    std::optional<double> v = parseNumberEntry(s);
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

bool isWhole(float v) {
    return std::floor(v) == v;
}

std::string notNumber(std::string_view s) {
    return quoted(s) + " is not a number";
}

// A number from low to high.
Message numberIn(std::string_view s, float low, float high, std::string_view limits, float& out) {
    std::optional<float> v = number(s);
    if (!v) return notNumber(s);
    if (!(*v >= low && *v <= high)) return quoted(s) + " is outside " + std::string(limits);
    out = *v;
    return std::nullopt;
}

Message wholeIn(std::string_view s, int low, int high, int& out) {
    std::optional<float> v = number(s);
    if (!v) return notNumber(s);
    if (!isWhole(*v)) return quoted(s) + " is not a whole number";
    if (!(*v >= static_cast<float>(low) && *v <= static_cast<float>(high)))
        return quoted(s) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    out = static_cast<int>(*v);
    return std::nullopt;
}

// ---- times ----

// The HH.MM number of a moment, as the time-interval menu forms it.
float momentOf(int minutes_of_day) {
    const double h = std::floor(minutes_of_day / 60.0);
    return static_cast<float>(h + (minutes_of_day - 60.0 * h) / 100.0);
}

// "14", "14.3", "14.30": hours 0..24 and minutes 00..59 as hundredths; the
// value is the number the menus store for the same text. "14:30" is the
// same moment written as a clock, its minutes always two digits.
Message timeOf(std::string_view s, float& value, int& minutes_of_day) {
    const std::size_t colon = s.find(':');
    const bool clock = colon != s.npos;
    const std::size_t point = clock ? colon : s.find('.');
    const std::string_view hours = s.substr(0, point);
    const std::string_view mins = point == s.npos ? std::string_view() : s.substr(point + 1);
    auto digits = [](std::string_view d) {
        return d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (hours.empty() || hours.size() > 2 || !digits(hours) || !digits(mins) ||
        (point != s.npos && mins.empty()))
        return quoted(s) + " is not a time HH, HH.MM or HH:MM";
    if (mins.size() > 2 || (clock && mins.size() != 2))
        return quoted(s) + ": minutes have two digits (HH.MM or HH:MM)";
    const int h = std::stoi(std::string(hours));
    int m = mins.empty() ? 0 : std::stoi(std::string(mins));
    if (mins.size() == 1) m *= 10;  // 14.3 is 14 h 30 min
    if (m > 59) return quoted(s) + ": minutes run 00 to 59";
    if (h > 24 || (h == 24 && m > 0)) return quoted(s) + " is outside 0 to 24 hours";
    minutes_of_day = 60 * h + m;
    value = clock ? momentOf(minutes_of_day) : *number(s);
    return std::nullopt;
}

// One item of --hours: a time, or "FIRST-LAST" or "FIRST-LAST/STEP", each
// part HH.MM or HH:MM ("6-7/0:30").
Message timeItem(std::string_view item, std::vector<float>& times) {
    const std::size_t dash = item.find('-');
    if (dash == item.npos) {
        float v = 0;
        int m = 0;
        if (Message e = timeOf(item, v, m)) return e;
        times.push_back(v);
        return std::nullopt;
    }
    const std::size_t slash = item.find('/', dash);
    const std::string_view first = item.substr(0, dash);
    const std::string_view last =
        item.substr(dash + 1, slash == item.npos ? item.npos : slash - dash - 1);
    float v = 0;
    int from = 0, to = 0, step = 60;
    if (Message e = timeOf(first, v, from)) return e;
    if (Message e = timeOf(last, v, to)) return e;
    if (slash != item.npos) {
        if (Message e = timeOf(item.substr(slash + 1), v, step)) return e;
        if (step == 0) return quoted(item) + ": the step must be above 0";
    }
    if (from > to) return quoted(item) + ": the first time lies after the last";
    const int count = (to - from) / step + 1;
    if (count > static_cast<int>(kMaxTimes)) return quoted(item) + " gives more than 50 times";
    if (times.size() + static_cast<std::size_t>(count) > kMaxTimes) return "at most 50 times";
    for (int t = from; t <= to; t += step) times.push_back(momentOf(t));
    return std::nullopt;
}

// ---- modes ----

// "2F", "1F1E", "F", "FE", "3E": F hops first, then E hops, each count
// optional (1).
std::optional<HopCombination> hopCombination(std::string_view s) {
    HopCombination h;
    std::size_t i = 0;
    auto count = [&](int& out, char letter) {
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i >= s.size() || (s[i] != letter && s[i] != letter + ('a' - 'A')) || i - start > 2) {
            i = start;
            return false;
        }
        out = i == start ? 1 : std::stoi(std::string(s.substr(start, i - start)));
        ++i;
        return true;
    };
    const bool f = count(h.f_hops, 'F');
    const bool e = count(h.e_hops, 'E');
    if ((!f && !e) || i != s.size()) return std::nullopt;
    if (h.f_hops + h.e_hops == 0) return std::nullopt;
    return h;
}

// ---- names ----

struct Named {
    std::string_view name;
    int value;
};

template <std::size_t N>
std::optional<int> byName(std::string_view s, const Named (&table)[N]) {
    const std::string l = lowered(s);
    for (const Named& n : table)
        if (n.name == l) return n.value;
    return std::nullopt;
}

template <std::size_t N>
std::string namesOf(const Named (&table)[N]) {
    std::string out;
    for (const Named& n : table) {
        if (!out.empty()) out += ", ";
        out += n.name;
    }
    return out;
}

constexpr Named kFormats[] = {
    {"summary", static_cast<int>(OutputFormat::Summary)},
    {"pages", static_cast<int>(OutputFormat::Pages)},
    {"csv", static_cast<int>(OutputFormat::Csv)},
    {"json", static_cast<int>(OutputFormat::Json)},
    {"svg", static_cast<int>(OutputFormat::Svg)},
    {"png", static_cast<int>(OutputFormat::Png)},
    {"pdf", static_cast<int>(OutputFormat::Pdf)},
    {"text", static_cast<int>(OutputFormat::Text)},
};

constexpr Named kModels[] = {
    {"mvx", static_cast<int>(Model::Mvx)},
    {"p533", static_cast<int>(Model::P533)},
};

// Letters, menu numbers 1..6 and names of the antenna kinds.
constexpr std::pair<std::string_view, char> kAntennas[] = {
    {"y", 'Y'},         {"1", 'Y'},           {"yagi", 'Y'},    {"v", 'V'},      {"2", 'V'},
    {"vertical", 'V'},  {"d", 'D'},           {"3", 'D'},       {"dipole", 'D'}, {"l", 'L'},
    {"4", 'L'},         {"logperiodic", 'L'}, {"rhombic", 'L'}, {"c", 'C'},      {"5", 'C'},
    {"curtain", 'C'},   {"g", 'G'},           {"6", 'G'},       {"gain", 'G'},   {"i", 'I'},
    {"isotropic", 'I'},
};

constexpr Named kNoise[] = {
    {"1", 1}, {"city", 1}, {"2", 2}, {"residential", 2}, {"res", 2}, {"3", 3}, {"rural", 3},
};

// The names of the figures, "snr, dbuv, ...", all or the summary's only.
std::string figureNames(bool display_types_only) {
    std::string out;
    for (const FigureInfo& i : kFigureTable) {
        if (display_types_only && i.display_type == 0) continue;
        if (!out.empty()) out += ", ";
        out += i.name;
    }
    return out;
}

// A figure by name or, for the display types, by number 1..8.
Message figureOf(std::string_view s, bool display_types_only, Figure& out) {
    std::optional<Figure> f = figureByName(s);
    if (!f && s.size() == 1 && s[0] >= '1' && s[0] <= '8') f = figureOfDisplayType(s[0] - '0');
    if (!f) return "unknown figure " + quoted(s) + " (" + figureNames(false) + ", or 1 to 8)";
    if (display_types_only && figureInfo(*f).display_type == 0)
        return quoted(s) + " is not a summary figure (" + figureNames(true) + " or 1 to 8)";
    if (!display_types_only && *f == Figure::Hops) return "hops are not a number to colour";
    out = *f;
    return std::nullopt;
}

// ---- the option table ----

struct OptionInfo {
    std::string_view name;  // "--month"
    char short_name;        // 'm' or 0
    bool takes_value;
    std::string_view value_name;  // for the help text
    std::string_view help;        // one line, with an example
    std::function<Message(Options&, std::string_view)> apply;
};

Message antennaOf(std::string_view s, std::optional<std::string>& out) {
    const std::string l = lowered(s);
    for (const auto& [name, code] : kAntennas) {
        if (name == l) {
            out = std::string(1, code);
            return std::nullopt;
        }
    }
    return "unknown antenna " + quoted(s) +
           " (Y yagi, V vertical, D dipole, L logperiodic, C curtain, G gain, I isotropic, "
           "or the menu numbers 1 to 6)";
}

Message noiseOf(std::string_view s, std::optional<int>& out) {
    if (std::optional<int> v = byName(s, kNoise)) {
        out = *v;
        return std::nullopt;
    }
    return "unknown noise code " + quoted(s) + " (1 city, 2 residential, 3 rural)";
}

Message gainOf(std::string_view s, std::optional<float>& out) {
    float v = 0;
    if (Message e = numberIn(s, -kMaxUserGainDbi, kMaxUserGainDbi, "-40 to 40 dBi", v)) return e;
    out = v;
    return std::nullopt;
}

// The map's value parsers name their option; the table adds the name itself.
std::string unprefixed(const std::string& message, std::string_view name) {
    const std::string head = std::string(name) + ": ";
    return message.starts_with(head) ? message.substr(head.size()) : message;
}

// "100W", "1.5 kW", "0.1": a bare number is kW, as the menu asks for it.
Message powerOf(std::string_view s, float& kw) {
    std::string_view digits = s;
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    const std::string unit = lowered(digits.substr(digits.find_last_not_of("kKwW") + 1));
    digits.remove_suffix(unit.size());
    std::optional<float> v;
    if (unit.empty() || unit == "w" || unit == "kw") v = number(digits);
    if (!v) return quoted(s) + " is not a power (a number of kW, or with W or kW)";
    float value = *v;
    if (unit == "w") {
        // From the decimal text in double precision, so 100W is the .1 typed.
        std::string text;
        for (char c : digits)
            if (c != ' ' && c != '\t' && c != '+') text += c == 'd' || c == 'D' ? 'e' : c;
        double w = 0;
        std::from_chars(text.data(), text.data() + text.size(), w);
        value = static_cast<float>(w / 1000);
    }
    if (!(value > 0)) return quoted(s) + " is not above 0";
    kw = value;
    return std::nullopt;
}

template <typename T>
Message setTo(std::optional<T>& field, Message e, T value) {
    if (!e) field = value;
    return e;
}

const std::vector<OptionInfo>& optionTable() {
    static const std::vector<OptionInfo> table = {
        {"--tx", 0, true, "PLACE",
         "transmitter: preset, prefix, call, country, locator, lat,lon (--tx FN31pr)",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no place given";
             o.tx.place = std::string(v);
             return std::nullopt;
         }},
        {"--rx", 0, true, "PLACE",
         "receiver, in the same forms (--rx JA, --rx VK2ABC, --rx \"33.87S 151.22E\")",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no place given";
             o.rx.place = std::string(v);
             return std::nullopt;
         }},
        {"--path", 0, true, "short|long", "short or long great-circle path (--path long)",
         [](Options& o, std::string_view v) -> Message {
             const std::string l = lowered(v);
             if (l == "short" || l == "s") {
                 o.long_path = false;
             } else if (l == "long" || l == "l") {
                 o.long_path = true;
             } else {
                 return quoted(v) + " is neither short nor long";
             }
             return std::nullopt;
         }},
        {"--month", 'm', true, "M[,M...]|all", "months 1-12, a list or all (--month 6, -m 3,6,9)",
         [](Options& o, std::string_view v) -> Message {
             if (lowered(v) == "all") {
                 for (int m = 1; m <= 12; ++m) o.months.push_back(m);
                 return std::nullopt;
             }
             const auto items = splitList(v);
             if (items.size() > kMaxMonths) return "at most 12 months";
             for (std::string_view item : items) {
                 int m = 0;
                 if (Message e = wholeIn(item, 1, 12, m)) return e;
                 o.months.push_back(m);
             }
             return std::nullopt;
         }},
        {"--hours", 0, true, "TIMES",
         "UTC HH:MM or HH.MM (12.5 is 12:50), up to 50 (--hours 0,12:30,6-18/0:30)",
         [](Options& o, std::string_view v) -> Message {
             std::vector<float> times;
             for (std::string_view item : splitList(v)) {
                 if (Message e = timeItem(item, times)) return e;
                 if (times.size() > kMaxTimes) return "at most 50 times";
             }
             o.times = std::move(times);
             return std::nullopt;
         }},
        {"--freqs", 0, true, "LIST|bands|hibands",
         "up to 9 of 1.8-30 MHz, or 9 or 5 amateur bands (--freqs 7,14.1)",
         [](Options& o, std::string_view v) -> Message {
             Frequencies f;
             const std::string l = lowered(v);
             if (l == "bands") {
                 f.choice = FrequencyChoice::AllBands;
                 f.mhz = allBandsMhz();
             } else if (l == "hibands") {
                 f.choice = FrequencyChoice::HiBands;
                 f.mhz = hiBandsMhz();
             } else {
                 f.choice = FrequencyChoice::List;
                 const auto items = splitList(v);
                 if (items.size() > kMaxFreqs) return "at most 9 frequencies";
                 for (std::string_view item : items) {
                     float mhz = 0;
                     if (Message e =
                             numberIn(item, kHfLowestMhz, kHfHighestMhz, "1.8 to 30 MHz", mhz))
                         return e;
                     f.mhz.push_back(mhz);
                 }
             }
             o.freqs = std::move(f);
             return std::nullopt;
         }},
        {"--ssn", 0, true, "N|auto",
         "sunspot number, 0 or more, or auto from the solar tables (--ssn 120)",
         [](Options& o, std::string_view v) -> Message {
             if (lowered(v) == "auto") {
                 o.ssn_auto = true;
                 return std::nullopt;
             }
             std::optional<float> n = number(v);
             if (!n) return notNumber(v);
             // The flux formula squares it: keep its result a number.
             const double s = *n;
             if (!(s >= 0) || !(0.00089 * s * s < 3e38))
                 return quoted(v) + " is below 0 or too large";
             o.ssn = *n;
             return std::nullopt;
         }},
        {"--sfn", 0, true, "N", "2800 MHz solar flux, 63.75 or more (--sfn 150)",
         [](Options& o, std::string_view v) -> Message {
             std::optional<float> n = number(v);
             if (!n) return notNumber(v);
             if (!(*n >= kLowestSfn)) return quoted(v) + " is below 63.75";
             o.sfn = *n;
             return std::nullopt;
         }},
        {"--power", 0, true, "POWER",
         "transmitter power: kW, or a number with W or kW (--power 0.1, 100W)",
         [](Options& o, std::string_view v) -> Message {
             float kw = 0;
             Message e = powerOf(v, kw);
             return setTo(o.power_kw, e, kw);
         }},
        {"--tx-antenna", 0, true, "CODE",
         "antenna Y, V, D, L, C, G or I, or the menu numbers 1-6 (--tx-antenna Y)",
         [](Options& o, std::string_view v) { return antennaOf(v, o.tx.antenna); }},
        {"--rx-antenna", 0, true, "CODE", "receive antenna, the same codes (--rx-antenna D)",
         [](Options& o, std::string_view v) { return antennaOf(v, o.rx.antenna); }},
        {"--tx-gain", 0, true, "DBI",
         "gain of antenna G, -40 to 40 dBi (--tx-antenna G --tx-gain 6)",
         [](Options& o, std::string_view v) { return gainOf(v, o.tx.gain_dbi); }},
        {"--rx-gain", 0, true, "DBI", "gain of receive antenna G (--rx-antenna G --rx-gain -3)",
         [](Options& o, std::string_view v) { return gainOf(v, o.rx.gain_dbi); }},
        {"--tx-noise", 0, true, "1-3",
         "site noise: 1 city, 2 residential, 3 rural "
         "(--tx-noise 3)",
         [](Options& o, std::string_view v) { return noiseOf(v, o.tx.noise); }},
        {"--rx-noise", 0, true, "1-3", "noise at the receiver (--rx-noise rural)",
         [](Options& o, std::string_view v) { return noiseOf(v, o.rx.noise); }},
        {"--bandwidth", 0, true, "HZ", "receiver bandwidth in Hz, above 0 (--bandwidth 2400)",
         [](Options& o, std::string_view v) -> Message {
             std::optional<float> n = number(v);
             if (!n) return notNumber(v);
             if (!(*n > 0)) return quoted(v) + " is not above 0";
             o.bandwidth_hz = *n;
             return std::nullopt;
         }},
        {"--snr", 0, true, "DB", "required signal-to-noise ratio in dB (--snr 10)",
         [](Options& o, std::string_view v) -> Message {
             std::optional<float> n = number(v);
             if (!n) return notNumber(v);
             o.snr_db = *n;
             return std::nullopt;
         }},
        {"--modes", 0, true, "N",
         "modes to find per frequency, 1-10; pictures: the best of 3 (--modes 3)",
         [](Options& o, std::string_view v) -> Message {
             ModeChoice m;
             m.kind = ModeChoice::Kind::Count;
             Message e = wholeIn(v, 1, kMaxModes, m.count);
             return setTo(o.modes, e, m);
         }},
        {"--hops", 0, true, "LIST",
         "up to 10 hop combinations, F hops then E hops "
         "(--hops 2F,1F1E,3E)",
         [](Options& o, std::string_view v) -> Message {
             ModeChoice m;
             m.kind = ModeChoice::Kind::HopList;
             const auto items = splitList(v);
             if (items.size() > kMaxHopList) return "at most 10 hop combinations";
             for (std::string_view item : items) {
                 std::optional<HopCombination> h = hopCombination(item);
                 if (!h)
                     return quoted(item) +
                            " is not a hop combination such as 2F, 1F1E or 3E "
                            "(counts 0 to " +
                            std::to_string(kMaxHopCount) + ", at least one hop)";
                 m.hops.push_back(*h);
             }
             o.modes = std::move(m);
             return std::nullopt;
         }},
        {"--single-e", 0, false, "", "one E-layer hop over the whole path (--single-e)",
         [](Options& o, std::string_view) -> Message {
             ModeChoice m;
             m.kind = ModeChoice::Kind::SingleE;
             o.modes = m;
             return std::nullopt;
         }},
        {"--min-elevation", 0, true, "DEG",
         "lowest takeoff angle, whole degrees 0-88 "
         "(--min-elevation 3)",
         [](Options& o, std::string_view v) -> Message {
             int deg = 0;
             Message e = wholeIn(v, 0, static_cast<int>(kMaxMinElevation), deg);
             return setTo(o.min_elevation_deg, e, static_cast<float>(deg));
         }},
        {"--f2-height", 0, true, "KM", "F2-layer height, 100-600 km (--f2-height 320)",
         [](Options& o, std::string_view v) -> Message {
             float km = 0;
             Message e = numberIn(v, kF2Low, kF2High, "100 to 600 km", km);
             return setTo(o.f2_height_km, e, km);
         }},
        {"--e-height", 0, true, "KM", "E-layer height, 90-150 km (--e-height 110)",
         [](Options& o, std::string_view v) -> Message {
             float km = 0;
             Message e = numberIn(v, kELow, kEHigh, "90 to 150 km", km);
             return setTo(o.e_height_km, e, km);
         }},
        {"--format", 'f', true, "FORMAT",
         "summary, pages, csv, json, svg, png, pdf or text (-f csv)",
         [](Options& o, std::string_view v) -> Message {
             std::optional<int> f = byName(v, kFormats);
             if (!f) return "unknown format " + quoted(v) + " (" + namesOf(kFormats) + ")";
             o.format = static_cast<OutputFormat>(*f);
             return std::nullopt;
         }},
        {"--figures", 0, true, "LIST",
         "summary tables to show, names or 1-8 (--figures snr,totrel)",
         [](Options& o, std::string_view v) -> Message {
             const auto items = splitList(v);
             if (items.size() > 8) return "at most 8 figures";
             for (std::string_view item : items) {
                 Figure f{};
                 if (Message e = figureOf(item, true, f)) return e;
                 o.figures.push_back(f);
             }
             return std::nullopt;
         }},
        {"--figure", 0, true, "NAME",
         "picture's figure: totrel (default), snr, muf, dbuv... (--figure snr)",
         [](Options& o, std::string_view v) -> Message {
             Figure f{};
             Message e = figureOf(v, false, f);
             return setTo(o.figure, e, f);
         }},
        {"--output", 'o', true, "FILE", "write to FILE instead of standard output (-o map.png)",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no file name given";
             o.output = std::string(v);
             return std::nullopt;
         }},
        {"--settings", 0, true, "FILE",
         "settings file instead of ./HFP_MVX.DEF "
         "(--settings my.DEF)",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no file name given";
             o.settings = std::string(v);
             return std::nullopt;
         }},
        {"--locations", 0, true, "FILE",
         "location or cty.dat file instead of ./HFP_CTY.DAT "
         "(--locations cty.dat)",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no file name given";
             o.locations = std::string(v);
             return std::nullopt;
         }},
        {"--map", 0, false, "", "coverage map over a world grid (--map --hours 14 -o map.png)",
         [](Options& o, std::string_view) -> Message {
             o.map = true;
             return std::nullopt;
         }},
        {"--grid", 0, true, "DEG",
         "map cell size, 0.25-10 degrees dividing 180, default 2 (--grid 1)",
         [](Options& o, std::string_view v) -> Message {
             Result<double> g = parseGridStep(v);
             if (!g) return unprefixed(g.error(), "--grid");
             o.grid_deg = *g;
             return std::nullopt;
         }},
        {"--projection", 0, true, "azimuthal|world",
         "map projection, default azimuthal (--projection world)",
         [](Options& o, std::string_view v) -> Message {
             Result<Projection> p = parseProjection(lowered(v));
             if (!p) return unprefixed(p.error(), "--projection");
             o.projection = *p;
             return std::nullopt;
         }},
        {"--jobs", 0, true, "N", "map worker threads, default one per core (--jobs 4)",
         [](Options& o, std::string_view v) -> Message {
             Result<int> j = parseJobs(v);
             if (!j) return unprefixed(j.error(), "--jobs");
             o.jobs = *j;
             return std::nullopt;
         }},
        {"--mark", 0, true, "PLACES",
         "map marks as --rx takes them, parted by ; or , (--mark \"JA;-33.9,151.2\")",
         [](Options& o, std::string_view v) -> Message {
             Result<std::vector<std::string>> m = parseMarks(v);
             if (!m) return unprefixed(m.error(), "--mark");
             o.marks.insert(o.marks.end(), m->begin(), m->end());
             return std::nullopt;
         }},
        {"--page-links", 0, false, "",
         "a map's page links the pictures beside it instead of holding them (--page-links)",
         [](Options& o, std::string_view) -> Message {
             o.page_links = true;
             return std::nullopt;
         }},
        {"--best", 0, false, "",
         "the best band of every hour with the MUF and FOT (--best -o best.png)",
         [](Options& o, std::string_view) -> Message {
             o.best = true;
             return std::nullopt;
         }},
        {"--to", 0, true, "LIST",
         "bands' reliability to continents, cqzones, ituzones or places (--to JA,VK)",
         [](Options& o, std::string_view v) -> Message {
             if (v.find_first_not_of(" ,;") == std::string_view::npos)
                 return "no destinations given";
             o.to = std::string(v);
             return std::nullopt;
         }},
        {"--mode", 0, true, "MODE",
         "ssb, cw, am, rtty, psk31, ft8, ft4 or wspr: bandwidth and S/N (--mode ft8)",
         [](Options& o, std::string_view v) -> Message {
             Result<OperatingMode> m = parseOperatingMode(v);
             if (!m) return unprefixed(m.error(), "--mode");
             o.mode = std::string(m->name);
             return std::nullopt;
         }},
        {"--model", 0, true, "mvx|p533",
         "propagation model: mvx (default) or p533, the ITU's method (--model p533)",
         [](Options& o, std::string_view v) -> Message {
             std::optional<int> m = byName(v, kModels);
             if (!m) return "unknown model " + quoted(v) + " (" + namesOf(kModels) + ")";
             o.model = static_cast<Model>(*m);
             return std::nullopt;
         }},
        {"--year", 0, true, "YYYY", "year of --ssn auto, default this year (--year 2026)",
         [](Options& o, std::string_view v) -> Message {
             int y = 0;
             Message e = wholeIn(v, 1, 9999, y);
             return setTo(o.year, e, y);
         }},
        {"--station", 0, true, "FILE",
         "home station, default ~/.config/skipcast/station.conf (--station h.conf)",
         [](Options& o, std::string_view v) -> Message {
             if (v.empty()) return "no file name given";
             o.station = std::string(v);
             return std::nullopt;
         }},
        {"--save-station", 0, false, "",
         "save --tx, its antenna, --power, --mode (--save-station --tx FN31)",
         [](Options& o, std::string_view) -> Message {
             o.save_station = true;
             return std::nullopt;
         }},
        {"--update-solar", 0, false, "", "fetch the solar tables of --ssn auto (--update-solar)",
         [](Options& o, std::string_view) -> Message {
             o.update_solar = true;
             return std::nullopt;
         }},
        {"--help", 'h', false, "", "this list (-h)",
         [](Options& o, std::string_view) -> Message {
             o.help = true;
             return std::nullopt;
         }},
        {"--version", 'V', false, "", "the program's version (-V)",
         [](Options& o, std::string_view) -> Message {
             o.version = true;
             return std::nullopt;
         }},
    };
    return table;
}

const OptionInfo* findOption(std::string_view arg) {
    for (const OptionInfo& s : optionTable()) {
        if (arg == s.name) return &s;
        if (s.short_name != 0 && arg.size() == 2 && arg[0] == '-' && arg[1] == s.short_name)
            return &s;
    }
    return nullptr;
}

bool isPicture(OutputFormat f) {
    return f == OutputFormat::Svg || f == OutputFormat::Png || f == OutputFormat::Pdf;
}

std::string formatName(OutputFormat f) {
    for (const Named& n : kFormats)
        if (n.value == static_cast<int>(f)) return std::string(n.name);
    return "";
}

// The choices --best and --to cannot take: one table of the nine bands for
// one month, as text, CSV, JSON or a picture (no PDF).
Message viewCheck(const Options& o, const std::set<std::string_view>& given) {
    auto has = [&](std::string_view n) { return given.contains(n); };
    if (!o.best && !o.to) {
        if (o.format == OutputFormat::Text)
            return std::string("--format text applies only to --best and --to");
        return std::nullopt;
    }
    if (o.best && o.to) return std::string("give --best or --to, not both");
    const std::string view = o.best ? "--best" : "--to";
    if (o.map) return view + " is a table, not a map; leave out --map";
    if (o.format != OutputFormat::Text && o.format != OutputFormat::Csv &&
        o.format != OutputFormat::Json && o.format != OutputFormat::Png &&
        o.format != OutputFormat::Svg)
        return view + " writes text, csv, json, png or svg";
    if (o.months.size() > 1) return view + " is for one month: give one --month";
    if (has("--freqs")) return view + " looks over the nine amateur bands; leave out --freqs";
    if (o.to && has("--rx")) return std::string("--to names the receivers; leave out --rx");
    for (std::string_view n : {"--figure", "--figures"})
        if (has(n)) return std::string(n) + " does not apply to " + view;
    return std::nullopt;
}

// What the P.533 model cannot give: the small edition's two layouts, the
// figures only the mvx model has, a choice of modes (the method gives the
// dominant one) and layer heights (the method takes its own).
Message p533Check(const Options& o, const std::set<std::string_view>& given) {
    if (o.model != Model::P533) return std::nullopt;
    if (o.format == OutputFormat::Summary && !given.contains("--format"))
        return std::string(
            "--model p533 has no summary (the default layout, the mvx model's); give -f csv, "
            "json, svg, png or pdf");
    if (o.format == OutputFormat::Summary || o.format == OutputFormat::Pages)
        return "--format " + formatName(o.format) +
               " is the mvx model's layout; with --model p533 give csv, json, svg, png or pdf";
    for (std::string_view n : {"--modes", "--hops", "--single-e", "--f2-height", "--e-height"})
        if (given.contains(n))
            return std::string(n) + " is the mvx model's; leave it out with --model p533";
    for (Figure f : {Figure::SigRel, Figure::PathRel, Figure::Delay, Figure::Gain})
        if (o.figure == f)
            return "--figure " + std::string(figureName(f)) +
                   " is the mvx model's; --model p533 has no such figure";
    return std::nullopt;
}

// Choices that contradict each other.
Message crossCheck(const Options& o, const std::set<std::string_view>& given) {
    auto has = [&](std::string_view n) { return given.contains(n); };
    if (has("--ssn") && has("--sfn")) return std::string("give --ssn or --sfn, not both");
    // The two runs that only write a file of their own take only their options.
    for (const auto& [run, allowed] :
         {std::pair<std::string_view, std::set<std::string_view>>{
              "--save-station",
              {"--save-station", "--station", "--tx", "--tx-antenna", "--tx-gain", "--tx-noise",
               "--power", "--mode", "--locations"}},
          {"--update-solar", {"--update-solar", "--station"}}}) {
        if (!has(run)) continue;
        for (std::string_view n : given)
            if (!allowed.contains(n))
                return std::string(run) + " runs alone; leave out " + std::string(n);
        if (run == "--save-station" && given.size() == 1u + has("--station") + has("--locations"))
            return std::string(
                "--save-station: give what to save (--tx, --tx-antenna, "
                "--tx-gain, --tx-noise, --power, --mode)");
        break;
    }
    if (has("--year") && !o.ssn_auto) return std::string("--year applies only to --ssn auto");
    if (Message e = p533Check(o, given)) return e;
    int mode_options = has("--modes") + has("--hops") + has("--single-e");
    if (mode_options > 1) return std::string("give only one of --modes, --hops and --single-e");
    for (const auto* side : {&o.tx, &o.rx}) {
        const bool tx = side == &o.tx;
        if (side->gain_dbi && side->antenna && *side->antenna != "G")
            return std::string(tx ? "--tx-gain" : "--rx-gain") +
                   " applies only to antenna G, not " + *side->antenna;
    }
    if (!o.map) {
        for (std::string_view n : {"--grid", "--projection", "--jobs", "--mark", "--page-links"})
            if (has(n)) return std::string(n) + " applies only to --map";
    } else {
        if (has("--rx"))
            return std::string("--map puts a receiver in every grid cell; leave out --rx");
        if (o.format == OutputFormat::Summary || o.format == OutputFormat::Pages)
            return std::string("--map writes png, svg, pdf, csv or json");
        if (o.months.size() > 1) return std::string("a map is for one month: give one --month");
        // A map cell is the best of --modes N automatic modes.
        if (has("--hops") || has("--single-e"))
            return std::string("--map searches --modes N; leave out ") +
                   (has("--hops") ? "--hops" : "--single-e");
        if (!o.figures.empty()) return std::string("--figures applies only to --format summary");
        return std::nullopt;
    }
    if (o.format == OutputFormat::Summary) {
        if (has("--hours"))
            return std::string("--format summary is the 24-hour table; leave out --hours");
        if (o.modes)
            return std::string("--format summary finds one mode per frequency; leave out ") +
                   (has("--modes")  ? "--modes"
                    : has("--hops") ? "--hops"
                                    : "--single-e");
    }
    if (!o.figures.empty() && o.format != OutputFormat::Summary)
        return std::string("--figures applies only to --format summary");
    if (o.figure && !isPicture(o.format))
        return std::string("--figure applies only to --format svg, png or pdf");
    return std::nullopt;
}

}  // namespace

std::optional<OutputFormat> formatOfName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view base = slash == path.npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == base.npos || dot == 0) return std::nullopt;
    std::string ext(base.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The two text layouts have no extension of their own.
    for (OutputFormat f : {OutputFormat::Csv, OutputFormat::Json, OutputFormat::Svg,
                           OutputFormat::Png, OutputFormat::Pdf})
        if (ext == formatName(f)) return f;
    return std::nullopt;
}

std::string_view programVersion() {
    return kVersion;
}

const std::vector<float>& allBandsMhz() {
    static const std::vector<float> bands(kAllBandsMhz.begin(), kAllBandsMhz.end());
    return bands;
}

const std::vector<float>& hiBandsMhz() {
    static const std::vector<float> bands(kHiBandsMhz.begin(), kHiBandsMhz.end());
    return bands;
}

Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") o.help = true;
        if (a == "--version" || a == "-V") o.version = true;
    }
    if (o.help || o.version) return o;

    std::set<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inline_value;
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            const std::size_t eq = arg.find('=');
            if (eq != arg.npos) {
                inline_value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const OptionInfo* info = findOption(arg);
        if (info == nullptr) {
            if (!arg.empty() && arg[0] == '-')
                return Failure{"unknown option " + quoted(arg) + " (see --help)"};
            return Failure{"unexpected argument " + quoted(arg) + " (see --help)"};
        }
        // Marks add up; any other option is one value.
        if (!given.insert(info->name).second && info->name != "--mark")
            return Failure{std::string(info->name) + " is given twice"};
        std::string_view value;
        if (info->takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Failure{std::string(info->name) + " needs a value (" +
                               std::string(info->value_name) + ")"};
            }
        } else if (inline_value) {
            return Failure{std::string(info->name) + " takes no value"};
        }
        if (Message e = info->apply(o, value)) return Failure{std::string(info->name) + ": " + *e};
    }
    // The output's extension chooses the format; --format may only agree with it.
    const bool format_given = given.contains("--format");
    Message contradiction;
    const std::optional<OutputFormat> named = o.output ? formatOfName(*o.output) : std::nullopt;
    if (named && !format_given) {
        o.format = *named;
    } else if (named && *named != o.format) {
        contradiction = "-o " + *o.output + " names a " + formatName(*named) +
                        " file, but --format is " + formatName(o.format);
    }
    // A map is a picture unless a format says otherwise.
    if (o.map && !format_given && !named) o.format = OutputFormat::Png;
    if ((o.best || o.to) && !format_given && !named) o.format = OutputFormat::Text;
    if (Message e = viewCheck(o, given)) return Failure{*e};
    if (Message e = crossCheck(o, given)) return Failure{*e};
    if (contradiction) return Failure{*contradiction};
    return o;
}

Result<Options> parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

Options withMapDefaults(Options o, int utc_hour) {
    if (!o.map) return o;
    if (!o.times) o.times = std::vector<float>{static_cast<float>(utc_hour)};
    if (!o.freqs) o.freqs = Frequencies{FrequencyChoice::List, {14.0f}};
    return o;
}

std::string helpText() {
    std::string out =
        "Usage: hfp_predict [options]\n"
        "HF sky-wave predictions for any two places. Options left out come from HFP_MVX.DEF and\n"
        "MVX_DISP.DEF in the current folder, else from the delivered ones. Coordinates are\n"
        "signed degrees, north and east positive, or with N/S/E/W. With --map the receivers\n"
        "are a world grid: one picture per hour (-o NAME.png gives NAME-HH.png and NAME.html\n"
        "for several hours), or the grid itself as csv or json; without --hours a map is of\n"
        "the current UTC hour, without --freqs of 14 MHz.\n\n";
    for (const OptionInfo& s : optionTable()) {
        std::string head = "  ";
        if (s.short_name != 0) {
            head += "-";
            head += s.short_name;
            head += ", ";
        }
        head += s.name;
        if (s.takes_value) head += " " + std::string(s.value_name);
        if (head.size() < 30) head.resize(30, ' ');
        out += head + " " + std::string(s.help) + "\n";
    }
    return out;
}

std::string describeOptions(const Options& o) {
    std::string out;
    auto line = [&](std::string_view name, const std::string& value) {
        out += std::string(name) + ": " + value + "\n";
    };
    auto num = [](float v) { return fileNum(v); };
    auto list = [&](const std::vector<float>& v) {
        std::string s;
        for (float x : v) s += (s.empty() ? "" : ",") + num(x);
        return s;
    };
    auto station = [&](std::string_view side, const StationOptions& s) {
        if (s.place) line(std::string(side) + " place", *s.place);
        if (s.antenna) line(std::string(side) + " antenna", *s.antenna);
        if (s.gain_dbi) line(std::string(side) + " gain dBi", num(*s.gain_dbi));
        if (s.noise) line(std::string(side) + " noise", std::to_string(*s.noise));
    };
    station("tx", o.tx);
    station("rx", o.rx);
    if (o.long_path) line("path", *o.long_path ? "long" : "short");
    if (!o.months.empty()) {
        std::string s;
        for (int m : o.months) s += (s.empty() ? "" : ",") + std::to_string(m);
        line("months", s);
    }
    line("times", o.times ? list(*o.times) : "24-hour table");
    if (o.freqs) line("freqs MHz", list(o.freqs->mhz));
    if (o.ssn) line("ssn", num(*o.ssn));
    if (o.ssn_auto) line("ssn", "auto");
    if (o.year) line("year", std::to_string(*o.year));
    if (o.mode) line("mode", *o.mode);
    if (o.sfn) line("sfn", num(*o.sfn));
    if (o.power_kw) line("power kW", num(*o.power_kw));
    if (o.bandwidth_hz) line("bandwidth Hz", num(*o.bandwidth_hz));
    if (o.snr_db) line("snr dB", num(*o.snr_db));
    if (o.modes) {
        switch (o.modes->kind) {
            case ModeChoice::Kind::Count:
                line("modes", std::to_string(o.modes->count));
                break;
            case ModeChoice::Kind::SingleE:
                line("modes", "single E hop");
                break;
            case ModeChoice::Kind::HopList: {
                std::string s;
                for (const HopCombination& h : o.modes->hops)
                    s += (s.empty() ? "" : ",") + std::to_string(h.f_hops) + "F" +
                         std::to_string(h.e_hops) + "E";
                line("hops", s);
                break;
            }
        }
    }
    if (o.min_elevation_deg) line("min elevation deg", num(*o.min_elevation_deg));
    if (o.f2_height_km) line("f2 height km", num(*o.f2_height_km));
    if (o.e_height_km) line("e height km", num(*o.e_height_km));
    for (const Named& n : kFormats)
        if (n.value == static_cast<int>(o.format)) line("format", std::string(n.name));
    if (!o.figures.empty()) {
        std::string s;
        for (Figure f : o.figures) s += (s.empty() ? "" : ",") + std::string(figureName(f));
        line("figures", s);
    }
    if (o.figure) line("figure", std::string(figureName(*o.figure)));
    if (o.output) line("output", *o.output);
    if (o.settings) line("settings", *o.settings);
    if (o.locations) line("locations", *o.locations);
    if (o.map) line("map", "yes");
    if (o.best) line("best", "yes");
    if (o.to) line("to", *o.to);
    if (o.grid_deg) line("grid deg", fileNum(static_cast<float>(*o.grid_deg)));
    if (o.projection)
        line("projection", *o.projection == Projection::World ? "world" : "azimuthal");
    if (o.jobs) line("jobs", std::to_string(*o.jobs));
    if (!o.marks.empty()) {
        std::string s;
        for (const std::string& m : o.marks) s += (s.empty() ? "" : ";") + m;
        line("marks", s);
    }
    if (o.page_links) line("page links", "yes");
    if (o.station) line("station", *o.station);
    if (o.save_station) line("save station", "yes");
    if (o.update_solar) line("update solar", "yes");
    if (o.model != Model::Mvx) line("model", std::string(modelName(o.model)));
    return out;
}

}  // namespace mvx::predict
