#include "placegen/placegen.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "text/input.h"
#include "text/location_record.h"

namespace mvx {

namespace {

constexpr std::string_view kRedo = "Redo from start";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view dropLeadingBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Latitude and longitude: a leading number the main program could not read is
// refused at its prompt rather than written into the file.
std::string inputCoordinate(Console& con) {
    for (;;) {
        std::optional<std::string> answer = parseAnswer(con.readEntry());
        if (answer && leadingNumber(*answer)) return *answer;
        con.line(kRedo);
    }
}

// Asks for the name until a file can be created under it.
std::string openOutput(Console& con, ReplaceFile& file) {
    for (;;) {
        con.put("ENTER NAME OF LAT/LON FILE: ");
        const std::string name = inputAnswer(con);
        try {
            file.open(name);
            return name;
        } catch (const RuntimeError& e) {
            if (name.empty()) {
                con.line("A FILE NAME IS NEEDED");
            } else {
                con.line("CANNOT CREATE FILE " + name + " (" + upper(fileErrorText(e.code())) +
                         ")");
            }
        }
    }
}

struct Prompted {
    const char* prompt;
    bool coordinate;
};

constexpr Prompted kEntryPrompts[] = {
    {"LATITUDE: ", true},   {"LONGITUDE: ", true}, {"COUNTRY: ", false},
    {"CONTINENT: ", false}, {"ITU ZONE: ", false}, {"CQ ZONE: ", false},
};

// Reads entries until the empty prefix; each record goes to the file as soon
// as its seven answers are in; entries counts them.
void entryLoop(Console& con, ReplaceFile& file, int& entries) {
    for (;;) {
        con.put("PREFIX OR PRESS ENTER TO QUIT: ");
        LocationEntry e;
        e.prefix = inputAnswer(con);
        if (e.prefix.empty()) return;
        std::string answers[std::size(kEntryPrompts)];
        for (std::size_t i = 0; i < std::size(kEntryPrompts); ++i) {
            con.put(kEntryPrompts[i].prompt);
            answers[i] = kEntryPrompts[i].coordinate ? inputCoordinate(con) : inputAnswer(con);
        }
        e.lat_deg = *leadingNumber(answers[0]);
        e.lon_deg = *leadingNumber(answers[1]);
        e.country = answers[2];
        e.continent = answers[3];
        e.itu_zone = answers[4];
        e.cq_zone = answers[5];
        file.write(locationRecordLine(e));
        ++entries;
    }
}

std::string entryCount(int n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

}  // namespace

std::optional<std::string> parseAnswer(std::string_view entry) {
    std::string_view s = dropLeadingBlanks(entry);
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        const std::size_t close = s.find('"');
        if (close == std::string_view::npos) return std::string(s);
        for (char c : s.substr(close + 1))
            if (!isBlank(c)) return std::nullopt;
        return std::string(s.substr(0, close));
    }
    if (s.find(',') != std::string_view::npos) return std::nullopt;
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string inputAnswer(Console& con) {
    for (;;) {
        if (std::optional<std::string> answer = parseAnswer(con.readEntry())) return *answer;
        con.line(kRedo);
    }
}

std::optional<double> leadingNumber(std::string_view text) {
    std::string_view s = dropLeadingBlanks(text);
    std::size_t i = 0;
    std::string canon;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') canon += '-';
        ++i;
    }
    std::string int_digits, frac_digits;
    while (i < s.size() && isDigit(s[i])) int_digits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) frac_digits += s[i++];
    }
    if (int_digits.empty() && frac_digits.empty()) return 0.0;
    canon +=
        (int_digits.empty() ? "0" : int_digits) + "." + (frac_digits.empty() ? "0" : frac_digits);

    // The exponent counts only with its digits ("12E" is 12).
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                // Far beyond any range already; saturating keeps the sum finite.
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
                ++j;
            }
            if (negative) exponent = -exponent;
            canon += "e" + std::to_string(exponent);
        }
    }

    double v = 0;
    auto [ptr, ec] = std::from_chars(canon.data(), canon.data() + canon.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is 0; too large is refused. The order of magnitude
        // decides: position of the first significant digit plus the exponent.
        const std::string digits = int_digits + frac_digits;
        const std::size_t first = digits.find_first_not_of('0');
        if (first == std::string::npos) return 0.0;
        const long order =
            static_cast<long>(int_digits.size()) - static_cast<long>(first) + exponent;
        if (order > 0) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v == 0 ? 0.0 : v;
}

PlacegenResult runPlacegen(Console& con) {
    ReplaceFile file;
    std::string name;
    try {
        name = openOutput(con, file);
    } catch (const EndOfInput&) {
        return {1, "end of input; no file written"};
    } catch (const Interrupted& e) {
        return {e.status(), "interrupted; no file written"};
    }
    const bool existed = fileExists(name);

    int entries = 0;
    PlacegenResult result;
    bool aborted = false;
    try {
        entryLoop(con, file, entries);
    } catch (const EndOfInput&) {
        // Leaving without the empty prefix would leave a file the main program
        // cannot finish reading: the entries so far are closed off properly.
        result = {1, "end of input; "};
        aborted = true;
    } catch (const Interrupted& e) {
        result = {e.status(), "interrupted; "};
        aborted = true;
    } catch (const RuntimeError& e) {
        return {1,
                "cannot write " + name + " (" + fileErrorText(e.code()) + "); nothing was written"};
    }
    // An unfinished run never replaces a file that was there before.
    const bool keep_old = aborted && (existed || fileExists(name));
    if (keep_old && entries == 0) {
        result.note += name + " left as it was; no entries to keep";
        return result;
    }
    std::string written = name;
    try {
        file.write(endOfFileRecordLine());
        if (!keep_old) {
            file.close();
        } else {
            // The first free name beside it: NAME.1, NAME.2, ...
            for (int n = 1;; ++n) {
                written = name + "." + std::to_string(n);
                try {
                    file.closeAsNew(written);
                    break;
                } catch (const RuntimeError& e) {
                    if (e.code() != err::kFileAlreadyExists || n == 999) throw;
                }
            }
            result.note += name + " left as it was; ";
        }
    } catch (const RuntimeError& e) {
        return {1, "cannot write " + written + " (" + fileErrorText(e.code()) +
                       "); nothing was written"};
    }
    result.note += written + " written with " + entryCount(entries) + " and its end-of-file record";
    return result;
}

}  // namespace mvx
