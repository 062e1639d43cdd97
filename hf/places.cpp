/*
 * Turns the text given for a station into one Place, and reads the location records that some of
 * these texts need. parsePlace tries the forms in a fixed order: number, coordinates, valid
 * locator and preset name are settled without records. The later steps gather candidates in
 * `found`, each running only while it is still empty, and onlyOne makes of them a Place or a
 * refusal. An index passed along must come from the same Locations, since it holds positions in
 * their vectors; it replaces the scans of the records and has to yield the same candidates in the
 * same order. Typed longitudes are east positive and are turned west positive before they are
 * stored.
 */
#include "hf/places.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/run_error.h"
#include "geometry/presets.h"
#include "text/cty_dat.h"
#include "text/error_table.h"
#include "text/numtext.h"

namespace mvx::predict {

namespace {

// Folds ASCII only, so the bytes of accented letters pass unchanged and the result does not depend
// on the locale.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Line breaks are not blanks: one at the end of a text stays part of it.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The result is a view into the caller's text, which must outlive it; a text of blanks alone gives
// an empty view.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// ---- 1. preset numbers ----

bool isWholeNumber(std::string_view s) {
    // Without this an empty text would pass the loop and count as a number.
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// `number` must be 1 to kPresetCount, as it is not checked here. The table's longitude is copied
// without conversion because it is west positive already.
Place presetPlace(int number) {
    const Preset& p = PRESETS[static_cast<std::size_t>(number - 1)];
    Place place;
    place.form = PlaceForm::Preset;
    place.name = std::string(p.name);
    place.preset = number;
    place.lat_deg = p.lat;
    place.lon_deg = p.lon;
    return place;
}

// ---- 2. coordinates ----

// One coordinate as typed: a magnitude, a sign and perhaps a hemisphere letter.
struct Coordinate {
    // A view of what was typed, kept so that refusals can quote it unchanged.
    std::string_view text;
    float value = 0;  // signed as typed
    bool signed_ = false;
    char letter = 0;  // 'N', 'S', 'E', 'W' or 0
};

// Reads [+-]digits[.digits] or [+-].digits at `pos`, then blanks and an
// optional hemisphere letter. No exponents: "1E5" is never a coordinate and
// the letter E stays a hemisphere.
std::optional<Coordinate> readCoordinate(std::string_view s, std::size_t& pos) {
    // On failure `pos` may already have moved, so a caller cannot try another reading from it;
    // splitCoordinates gives up at once.
    const std::size_t start = pos;
    Coordinate c;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        c.signed_ = true;
        ++pos;
    }
    const std::size_t digits = pos;
    std::size_t count = 0;
    while (pos < s.size() && isDigit(s[pos])) ++pos, ++count;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) ++pos, ++count;
    }
    // Digits on both sides of the point are counted together: ".5" passes with one, while "+", "."
    // and an empty text end here.
    if (count == 0) return std::nullopt;
    float magnitude = 0;
    // The span starts after the sign because from_chars takes no leading plus. A magnitude too
    // large for a float fails here, and the text is then no coordinate.
    const auto [end, ec] = std::from_chars(s.data() + digits, s.data() + pos, magnitude);
    if (ec != std::errc() || end != s.data() + pos) return std::nullopt;
    // Looks ahead with its own index: blanks are consumed only when a hemisphere letter follows.
    // In "42.35 71.05" the blank is left for splitCoordinates, which needs it as the separator.
    std::size_t after = pos;
    while (after < s.size() && isBlank(s[after])) ++after;
    if (after < s.size()) {
        const char l = upperAscii(s[after]);
        if (l == 'N' || l == 'S' || l == 'E' || l == 'W') {
            c.letter = l;
            pos = after + 1;
        }
    }
    c.value = negative ? -magnitude : magnitude;
    c.text = trimmed(s.substr(start, pos - start));
    return c;
}

// Two coordinates with a comma and/or blanks between them, nothing else.
std::optional<std::pair<Coordinate, Coordinate>> splitCoordinates(std::string_view s) {
    std::size_t pos = 0;
    std::optional<Coordinate> a = readCoordinate(s, pos);
    if (!a) return std::nullopt;
    // Where the first coordinate ended. At least one blank or comma must follow: in "42 71" the
    // gap is at 2 and `pos` moves on to 3. A second comma is not skipped, so the next reading
    // fails on it.
    const std::size_t gap = pos;
    while (pos < s.size() && isBlank(s[pos])) ++pos;
    if (pos < s.size() && s[pos] == ',') ++pos;
    while (pos < s.size() && isBlank(s[pos])) ++pos;
    if (pos == gap) return std::nullopt;  // "42.35N71.05W" runs them together
    std::optional<Coordinate> b = readCoordinate(s, pos);
    // Anything left over refuses the pair, so "10 20 30" is not read as its first two numbers.
    if (!b || pos != s.size()) return std::nullopt;
    return std::make_pair(*a, *b);
}

bool isLatLetter(char l) {
    return l == 'N' || l == 'S';
}

// Takes the coordinates in the order typed. Without letters the first is the latitude; with
// letters either order will do. Both are copies, so they can be swapped and negated here.
Result<Place> coordinatesPlace(Coordinate lat, Coordinate lon) {
    if ((lat.letter != 0) != (lon.letter != 0))
        return Failure{"give a hemisphere letter with both coordinates or with neither: " +
                       quoted(std::string(lat.text) + "," + std::string(lon.text))};
    if (lat.letter != 0) {
        if (isLatLetter(lat.letter) == isLatLetter(lon.letter))
            return Failure{"one coordinate needs N or S and the other E or W: " +
                           quoted(std::string(lat.text) + "," + std::string(lon.text))};
        // The letters are known to be of different kinds here, so a first one other than N or S
        // means the longitude came first: "71.05W 42.35N" is swapped.
        if (!isLatLetter(lat.letter)) std::swap(lat, lon);
        // Even a plus is refused beside a letter, so "+33S" fails as "-33S" does.
        for (const Coordinate* c : {&lat, &lon}) {
            if (c->signed_)
                return Failure{"give either a sign or a hemisphere letter, not both: " +
                               quoted(c->text)};
        }
        if (lat.letter == 'S') lat.value = -lat.value;
        if (lon.letter == 'W') lon.value = -lon.value;
    }
    // Checked after the letters are applied, so that both notations share the limits; 90 and 180
    // themselves pass.
    if (!(std::fabs(lat.value) <= 90))
        return Failure{"latitude " + quoted(lat.text) + " is outside 90S to 90N (-90 to 90)"};
    if (!(std::fabs(lon.value) <= 180))
        return Failure{"longitude " + quoted(lon.text) + " is outside 180W to 180E (-180 to 180)"};
    Place place;
    place.form = PlaceForm::Coordinates;
    // A negative zero, from "-0" or "0S", also equals 0 and is stored as plain zero.
    place.lat_deg = lat.value == 0 ? 0.0f : lat.value;
    // Must come before the name is made, since coordinatesName expects the west-positive form.
    place.lon_deg = westFromEast(lon.value);
    place.name = coordinatesName(place.lat_deg, place.lon_deg);
    return place;
}

// ---- 3. Maidenhead locators ----

enum class LocatorShape { None, Valid, OutOfRange };

// Pairs: field A-R (18 parts), square 0-9 (10), subsquare A-X (24), extended
// square 0-9 (10).
LocatorShape locatorShape(std::string_view s) {
    // None means that the text has no locator pattern at all. OutOfRange means that letters and
    // digits stand in the right places but a letter lies beyond the grid, as in "SS00".
    if (s.size() != 4 && s.size() != 6 && s.size() != 8) return LocatorShape::None;
    bool in_range = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t pair = i / 2;
        const bool letters = pair == 0 || pair == 2;
        const char c = upperAscii(s[i]);
        if (letters) {
            if (c < 'A' || c > 'Z') return LocatorShape::None;
            // Only noted, not returned: a later character may still show that the text is no
            // locator, as in "SS0A".
            if (c > (pair == 0 ? 'R' : 'X')) in_range = false;
        } else if (!isDigit(c)) {
            return LocatorShape::None;
        }
    }
    return in_range ? LocatorShape::Valid : LocatorShape::OutOfRange;
}

// Needs a text that locatorShape found Valid, since the characters are turned into steps
// unchecked. For "FN31pr" the longitude goes -180 + 5*20 + 3*2 + 15*5/60 = -72.75 and the latitude
// -90 + 13*10 + 1 + 17*2.5/60 = 41.708; half a step more gives the centre, about -72.708 and
// 41.729.
Place locatorPlace(std::string_view s) {
    // Degrees of longitude and latitude of one step of each pair.
    constexpr double kLonStep[] = {20.0, 2.0, 5.0 / 60.0, 0.5 / 60.0};
    // Each step is the one before divided by the number of parts of its pair: 10 degrees in 10
    // squares make 1, and that in 24 subsquares makes 2.5 minutes.
    constexpr double kLatStep[] = {10.0, 1.0, 2.5 / 60.0, 0.25 / 60.0};
    // The south-west corner of the grid, from which each pair counts east and north.
    double lon = -180, lat = -90;
    std::string name;
    const std::size_t pairs = s.size() / 2;
    for (std::size_t p = 0; p < pairs; ++p) {
        const char a = s[2 * p], b = s[2 * p + 1];
        const bool letters = p == 0 || p == 2;
        const int x = letters ? upperAscii(a) - 'A' : a - '0';
        const int y = letters ? upperAscii(b) - 'A' : b - '0';
        lon += x * kLonStep[p];
        lat += y * kLatStep[p];
        // The usual spelling: field in capitals, subsquare in small letters.
        name += p == 0 ? upperAscii(a) : p == 2 ? lowerAscii(a) : a;
        name += p == 0 ? upperAscii(b) : p == 2 ? lowerAscii(b) : b;
    }
    // Up to here the sums give the south-west corner of the smallest square named; half its size
    // leads to the centre.
    lon += kLonStep[pairs - 1] / 2;
    lat += kLatStep[pairs - 1] / 2;
    Place place;
    place.form = PlaceForm::Locator;
    place.name = name;
    place.lat_deg = static_cast<float>(lat);
    place.lon_deg = static_cast<float>(westFromEast(lon));
    return place;
}

// ---- 4-7. names ----

const Preset* presetByName(std::string_view s) {
    for (const Preset& p : PRESETS)
        if (sameText(p.name, s)) return &p;
    return nullptr;
}

// `p` must point into PRESETS, as presetByName returns it; its distance from the start is counted
// from 0, preset numbers from 1.
int presetIndex(const Preset* p) {
    return static_cast<int>(p - PRESETS.data()) + 1;
}

// The position of `r` (an entry or one of its aliases), named after `entry`.
Place locationPlace(const LocationRecord& r, const LocationRecord& entry) {
    // An alias keeps its own coordinates but shows the country and prefix of its entry. Aliases of
    // one country therefore share a name, which addPlace takes for the same place.
    Place place;
    place.form = PlaceForm::Location;
    place.name = entry.country + " (" + entry.prefix + ")";
    place.prefix = entry.prefix;
    // The reader's double fields hold single-precision values.
    place.lat_deg = static_cast<float>(r.lat_deg);
    place.lon_deg = static_cast<float>(r.lon_deg);
    return place;
}

Place locationPlace(const LocationRecord& r) {
    return locationPlace(r, r);
}

// An alias belongs to the entry of its country (the alias itself without one).
Place aliasPlace(const LocationRecord& alias, const Locations& loc, const LocationIndex* index) {
    // The index gives the first entry of the country, as the scan below does. Both compare the
    // country name exactly, case included.
    if (index != nullptr) {
        const std::optional<std::uint32_t> e = index->firstEntryOf(alias.country);
        return e ? locationPlace(alias, loc.entries[*e]) : locationPlace(alias);
    }
    for (const LocationRecord& e : loc.entries)
        if (e.country == alias.country) return locationPlace(alias, e);
    return locationPlace(alias);
}

// Adds the number to a preset, which tells it from a country of the same name and can itself be
// typed as the place.
std::string describe(const Place& p) {
    if (p.form == PlaceForm::Preset) return p.name + " (preset " + std::to_string(p.preset) + ")";
    return p.name;
}

// Each country once: an entry and its aliases may hold the same prefix.
void addPlace(std::vector<Place>& found, Place p) {
    // The first place added stays and a later one of the same form and name is dropped with its
    // coordinates, so the order in which callers add decides which position is used.
    for (const Place& f : found)
        if (f.form == p.form && f.name == p.name) return;
    found.push_back(std::move(p));
}

// ---- 5, 6, 8. prefixes and callsigns ----

bool isExactCall(const LocationRecord& alias) {
    return !alias.prefix.empty() && alias.prefix.front() == '=';
}

void addExactCalls(std::string_view call, const Locations& loc, const LocationIndex* index,
                   std::vector<Place>& found) {
    // Index keys of whole callsigns are stored without the "=", so the bare call is looked up.
    if (index != nullptr) {
        for (const std::uint32_t i : index->find(LocationIndex::Key::Call, call))
            addPlace(found, aliasPlace(loc.aliases[i], loc, index));
        return;
    }
    for (const LocationRecord& a : loc.aliases)
        if (isExactCall(a) && sameText(std::string_view(a.prefix).substr(1), call))
            addPlace(found, aliasPlace(a, loc, index));
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Letters, digits and "/", with a digit: a callsign or a prefix such as W6.
bool isCallsign(std::string_view s) {
    // The digit is what parts callsigns from words: "JA" or "conway" gives false, "VK2" and
    // "W1AW/KG4" give true.
    bool digit = false;
    for (char c : s) {
        if (!isLetter(c) && !isDigit(c) && c != '/') return false;
        digit = digit || isDigit(c);
    }
    return digit;
}

// A part after a "/" that says how the station works, not where it is.
bool isPlainSuffix(std::string_view part) {
    constexpr std::string_view kSuffixes[] = {"P", "M", "MM", "AM", "A", "QRP", "QRPP", "LH"};
    if (isWholeNumber(part)) return true;  // a call area of the same country
    for (std::string_view x : kSuffixes)
        if (sameText(x, part)) return true;
    return false;
}

// The longest prefix of `call` among the entries and the aliases; aliases
// first, so that their overrides win over the entry of the same prefix.
void addLongestPrefix(std::string_view call, const Locations& loc, const LocationIndex* index,
                      std::vector<Place>& found) {
    // Kept apart from `found` because the scan below clears it whenever a longer prefix turns up.
    std::vector<Place> hits;
    if (index != nullptr) {
        // The longest start of the call that is a prefix, its aliases first.
        for (std::size_t n = std::min(call.size(), index->longestPrefix()); n > 0; --n) {
            // Lengths run downwards, so the first one with a hit is the longest. With a longest
            // prefix of 4, "JA1ABC" is tried as "JA1A", "JA1", "JA" and "J".
            const std::string_view start = call.substr(0, n);
            for (const std::uint32_t i : index->find(LocationIndex::Key::AliasPrefix, start))
                addPlace(hits, aliasPlace(loc.aliases[i], loc, index));
            for (const std::uint32_t i : index->find(LocationIndex::Key::EntryPrefix, start))
                addPlace(hits, locationPlace(loc.entries[i]));
            // Leaves only after both aliases and entries of this length are gathered, so a prefix
            // shared by two countries yields both and is refused as ambiguous later.
            if (!hits.empty()) break;
        }
        for (Place& p : hits) addPlace(found, std::move(p));
        return;
    }
    std::size_t best = 0;
    const auto consider = [&](const LocationRecord& r, bool alias) {
        const std::string_view p = r.prefix;
        // An empty prefix would match every call. Prefixes as long as the best so far go on, so
        // that ties are kept.
        if (p.empty() || p.size() < best || p.size() > call.size() || (alias && isExactCall(r)))
            return;
        if (!sameText(p, call.substr(0, p.size()))) return;
        // Only a strictly longer prefix discards earlier hits: "JA" drops those of "J", and a
        // second "JA" joins the first.
        if (p.size() > best) {
            best = p.size();
            hits.clear();
        }
        addPlace(hits, alias ? aliasPlace(r, loc, index) : locationPlace(r));
    };
    // addPlace keeps the first of equal names, so this order lets an alias's coordinates win over
    // its entry's.
    for (const LocationRecord& a : loc.aliases) consider(a, true);
    for (const LocationRecord& e : loc.entries) consider(e, false);
    for (Place& p : hits) addPlace(found, std::move(p));
}

// A callsign, perhaps with a "/" form: the part that names the country decides.
void addCallsign(std::string_view s, const Locations& loc, const LocationIndex* index,
                 std::vector<Place>& found) {
    std::string_view call;
    std::string_view rest = s;
    // A text that ends in "/" leaves `rest` empty. If no part has been chosen by then, one more
    // turn finds no slash and breaks, so the loop ends either way.
    while (!rest.empty() || call.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        // Of "W6/JA1ABC" the prefix, the shorter part, tells the country.
        if (!part.empty() && !isPlainSuffix(part) && (call.empty() || part.size() < call.size()))
            call = part;
        if (slash == std::string_view::npos) break;
    }
    // Each part was empty or a plain suffix, as in "4/P", so nothing names a country.
    if (call.empty()) return;
    // parsePlace has already looked up the whole text, so only a shorter part is worth another
    // search: "W1AW/P" is tried as "W1AW". A hit here rules out the prefix search below.
    if (call.size() != s.size()) addExactCalls(call, loc, index, found);
    if (found.empty()) addLongestPrefix(call, loc, index, found);
}

// ---- 9. words and parts of names ----

bool isWordChar(char c) {
    // Bytes from 0x80 up belong to multi-byte letters and must not end a word. The cast is needed
    // because char may be signed, which would make them negative.
    return isLetter(c) || isDigit(c) || static_cast<unsigned char>(c) >= 0x80;
}

// `part` (lower case) as whole words of `name`: "east" in "East Coast (USA)",
// not in "Eastern Europe".
bool holdsWords(const std::string& name, const std::string& part) {
    const std::string n = lowered(name);
    // Goes on from the next character after a hit inside a word, since a later one may stand
    // alone. `part` may itself hold several words.
    for (std::size_t at = n.find(part); at != std::string::npos; at = n.find(part, at + 1)) {
        const std::size_t end = at + part.size();
        if ((at == 0 || !isWordChar(n[at - 1])) && (end == n.size() || !isWordChar(n[end])))
            return true;
    }
    return false;
}

bool holdsPart(const std::string& name, const std::string& part) {
    return lowered(name).find(part) != std::string::npos;
}

void addNames(std::string_view s, const Locations& loc, std::vector<Place>& found) {
    const std::string part = lowered(s);
    // The whole-word pass covers presets and countries before the part-of-word pass begins, so one
    // whole-word match hides all looser ones. Aliases are not searched, as their names come from
    // the entries.
    for (const auto holds : {&holdsWords, &holdsPart}) {
        for (int i = 1; i <= kPresetCount; ++i)
            if (holds(std::string(PRESETS[static_cast<std::size_t>(i - 1)].name), part))
                addPlace(found, presetPlace(i));
        for (const LocationRecord& r : loc.entries)
            if (holds(r.country, part)) addPlace(found, locationPlace(r));
        if (!found.empty()) return;
    }
}

// One place, or the refusal that lists the candidates.
Result<Place> onlyOne(std::string_view text, const std::vector<Place>& found) {
    // `found` must not be empty; the caller words the refusal for no match itself. Of 12
    // candidates the first ten are listed, followed by " and 2 more".
    if (found.size() == 1) return found.front();
    constexpr std::size_t kListed = 10;
    std::string list;
    for (std::size_t i = 0; i < found.size() && i < kListed; ++i) {
        if (i > 0) list += ", ";
        list += describe(found[i]);
    }
    if (found.size() > kListed) list += " and " + std::to_string(found.size() - kListed) + " more";
    return Failure{quoted(text) + " matches " + std::to_string(found.size()) + " places: " + list};
}

}  // namespace

std::string Place::stationName() const {
    // For prefix "E7" the mark is " (E7)", 5 characters, which leaves 13 for the country:
    // "Bosnia-Herzegovina (E7)" becomes "Bosnia-Herzeg (E7)". A mark of 17 or more would leave at
    // most one, so such a name is simply cut at 18.
    const std::string mark = " (" + prefix + ")";
    if (form != PlaceForm::Location || name.size() <= kStationNameMax ||
        mark.size() + 1 >= kStationNameMax)
        return name.substr(0, kStationNameMax);
    // Blanks left at the cut are dropped next, because the mark brings its own.
    std::string country = name.substr(0, kStationNameMax - mark.size());
    while (!country.empty() && country.back() == ' ') country.pop_back();
    return country + mark;
}

std::string coordinatesName(float lat_deg, float lon_west_deg) {
    // The sign is told by the letter alone: magnitudes are written without it, and zero reads as N
    // and E.
    const float lon_east = eastFromWest(lon_west_deg);
    return decimalText(std::fabs(lat_deg)) + (lat_deg < 0 ? "S " : "N ") +
           decimalText(std::fabs(lon_east)) + (lon_east < 0 ? "W" : "E");
}

Result<Locations> readLocations(std::string text, std::string_view file_name) {
    // The content decides, not the file name. This comes before the reader below, which takes the
    // text over.
    if (looksLikeCtyDat(text)) {
        try {
            CtyImport cty = parseCtyDat(text);
            return Locations{std::move(cty.entries), std::move(cty.aliases)};
        } catch (const CtyFormatError& e) {
            return Failure{std::string(file_name) + " " + e.what()};
        }
    }
    LocationFileReader reader(std::move(text));
    Locations locations;
    // hfp_mvx reads the entries up to the end record; the aliases follow it.
    std::vector<LocationRecord>* records = &locations.entries;
    for (;;) {
        // The text may end only once the end record has been passed, so a file cut short among its
        // entries is refused instead of being used in part.
        if (reader.atEnd()) {
            if (records == &locations.aliases) return locations;
            return Failure{std::string(file_name) + ": no \"EOF\" record at the end"};
        }
        try {
            LocationRecord r = reader.next();
            // The first end record switches from entries to aliases; a second one ends the
            // reading, and whatever follows it is ignored.
            if (r.isEnd()) {
                if (records == &locations.aliases) return locations;
                records = &locations.aliases;
                continue;
            }
            // Checked as coordinates on the command line are; the file keeps
            // longitudes west positive.
            const std::string where =
                std::string(file_name) + " line " + std::to_string(reader.lineNumber()) + ": ";
            // Written as a negated comparison so that a NaN is refused too, since comparing it
            // gives false.
            if (!(std::fabs(r.lat_deg) <= 90))
                return Failure{where + "latitude " + decimalText(static_cast<float>(r.lat_deg)) +
                               " is outside -90 to 90"};
            if (!(std::fabs(r.lon_deg) <= 180))
                return Failure{where + "longitude " + decimalText(static_cast<float>(r.lon_deg)) +
                               " is outside -180 to 180"};
            records->push_back(std::move(r));
        } catch (const RuntimeError& e) {
            const std::string where =
                std::string(file_name) + " line " + std::to_string(reader.lineNumber()) + ": ";
            // Running out of input within a record is told apart by its code; any other error of
            // the reader is reported as a bad number.
            if (e.code() == err::kInputPastEnd)
                return Failure{where + "a record needs seven fields"};
            return Failure{where + "latitude and longitude must be numbers"};
        }
    }
}

LocationIndex::LocationIndex(const Locations& loc) {
    // Keys are lowered here and in find, which makes the lookup ignore case. Records are added in
    // file order, so each list of positions is ascending and candidates come out as a scan would
    // give them.
    const auto add = [this](Key key, std::string_view text, std::size_t at) {
        by_[static_cast<std::size_t>(key)][lowered(text)].push_back(static_cast<std::uint32_t>(at));
    };
    for (std::size_t i = 0; i < loc.entries.size(); ++i) {
        const LocationRecord& e = loc.entries[i];
        add(Key::EntryPrefix, e.prefix, i);
        add(Key::Country, e.country, i);
        // emplace leaves an existing key alone, so the first entry of a country stays. The name
        // keeps its case here, to match the exact comparison in aliasPlace.
        first_entry_.emplace(e.country, static_cast<std::uint32_t>(i));
        longest_prefix_ = std::max(longest_prefix_, e.prefix.size());
    }
    for (std::size_t i = 0; i < loc.aliases.size(); ++i) {
        const LocationRecord& a = loc.aliases[i];
        // Whole callsigns do not count towards the longest prefix, because addLongestPrefix never
        // looks them up.
        if (isExactCall(a)) {
            add(Key::Call, std::string_view(a.prefix).substr(1), i);
        } else {
            add(Key::AliasPrefix, a.prefix, i);
            longest_prefix_ = std::max(longest_prefix_, a.prefix.size());
        }
    }
}

const LocationIndex::Positions& LocationIndex::find(Key key, std::string_view text) const {
    // Lets a miss return a reference as well; it is static so that it outlives the call.
    static const Positions kNone;
    const auto& map = by_[static_cast<std::size_t>(key)];
    const auto it = map.find(lowered(text));
    return it == map.end() ? kNone : it->second;
}

std::optional<std::uint32_t> LocationIndex::firstEntryOf(const std::string& country) const {
    const auto it = first_entry_.find(country);
    if (it == first_entry_.end()) return std::nullopt;
    return it->second;
}

// No index is made, so each resolve scans the records.
Places Places::delivered() {
    Result<Locations> loaded =
        readLocations(std::string(deliveredLocationText()), "(delivered) HFP_CTY.DAT");
    // The delivered file is part of the build and its tests: it always reads.
    return loaded ? Places(std::move(*loaded)) : Places();
}

// Tells only the form: "95 200" gives true, although parsePlace then refuses its latitude.
bool isCoordinatePair(std::string_view text) {
    return splitCoordinates(trimmed(text)).has_value();
}

// Follows the first steps of parsePlace and has to change with them. A number outside the presets
// gives false, since it is refused without the file; "SS00" gives true, as it may still be a
// prefix.
bool needsLocations(std::string_view text) {
    const std::string_view s = trimmed(text);
    if (isWholeNumber(s) || splitCoordinates(s)) return false;
    if (locatorShape(s) == LocatorShape::Valid) return false;
    return presetByName(s) == nullptr;
}

Result<Place> parsePlace(std::string_view text, const Locations* locations) {
    return parsePlace(text, locations, nullptr);
}

Result<Place> parsePlace(std::string_view text, const Locations* locations,
                         const LocationIndex* index) {
    const std::string_view s = trimmed(text);
    if (s.empty()) return Failure{"no place given"};

    if (isWholeNumber(s)) {
        int number = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), number);
        // A number too long for an int is caught by `ec`. Digits alone are settled here, so "99"
        // is refused and never tried as a prefix.
        if (ec != std::errc() || number < 1 || number > kPresetCount)
            return Failure{"preset number " + quoted(s) + " is outside 1 to 21"};
        return presetPlace(number);
    }
    // Once the text reads as a pair the answer is final: a latitude out of range is refused and no
    // later form is tried.
    if (auto pair = splitCoordinates(s)) return coordinatesPlace(pair->first, pair->second);

    // Kept for the end, where it chooses the message. A valid locator wins over a callsign or
    // prefix of the same spelling: "JA10" is a grid square.
    const LocatorShape shape = locatorShape(s);
    if (shape == LocatorShape::Valid) return locatorPlace(s);
    if (const Preset* p = presetByName(s)) return presetPlace(presetIndex(p));

    if (locations == nullptr) return Failure{quoted(s) + " needs the location file"};
    const Locations& loc = *locations;
    std::vector<Place> found;
    addExactCalls(s, loc, index, found);
    using Key = LocationIndex::Key;
    // Entry prefixes, alias prefixes and country names are tried in turn, each only if the one
    // before found nothing. The scan below repeats this order for calls without an index, so the
    // two must be changed together.
    if (found.empty() && index != nullptr) {
        for (const std::uint32_t i : index->find(Key::EntryPrefix, s))
            addPlace(found, locationPlace(loc.entries[i]));
        if (found.empty()) {
            for (const std::uint32_t i : index->find(Key::AliasPrefix, s))
                addPlace(found, aliasPlace(loc.aliases[i], loc, index));
        }
        if (found.empty()) {
            for (const std::uint32_t i : index->find(Key::Country, s))
                addPlace(found, locationPlace(loc.entries[i]));
        }
    }
    if (found.empty() && index == nullptr) {
        for (const LocationRecord& r : loc.entries)
            if (sameText(r.prefix, s)) addPlace(found, locationPlace(r));
        if (found.empty()) {
            // Aliases with "=" are left out, as the index leaves them out of its prefixes;
            // otherwise a typed "=W1AW" would match here only without an index.
            for (const LocationRecord& a : loc.aliases)
                if (!isExactCall(a) && sameText(a.prefix, s))
                    addPlace(found, aliasPlace(a, loc, index));
        }
        if (found.empty()) {
            for (const LocationRecord& r : loc.entries)
                if (sameText(r.country, s)) addPlace(found, locationPlace(r));
        }
    }
    // "SS00" is a locator outside the grid rather than a callsign.
    if (found.empty() && isCallsign(s) && shape == LocatorShape::None)
        addCallsign(s, loc, index, found);
    // One letter is a prefix or nothing: "w" is no search for names holding a w.
    if (found.empty() && s.size() > 1 && !isCallsign(s)) addNames(s, loc, found);
    if (!found.empty()) return onlyOne(s, found);

    // Told only now, because a text of this pattern may have matched a prefix or an alias above.
    if (shape == LocatorShape::OutOfRange)
        return Failure{"locator " + quoted(s) +
                       " is outside the grid (field letters A to R, subsquare letters A to X)"};
    return Failure{"unknown place " + quoted(s) +
                   ": not a preset (1 to 21 or its name), locator, pair of coordinates, "
                   "prefix, callsign or country"};
}

}  // namespace mvx::predict
