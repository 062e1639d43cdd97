#pragma once
// Places as the command line gives them: a preset region, an entry of the
// location file (by prefix, callsign or country name), a Maidenhead locator
// or a pair of coordinates.
//
// The program keeps longitudes WEST positive (the preset table and the
// location file do too); the command line and everything written for other
// programs use east-positive longitudes. Place holds the program's form and
// gives the other.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/longitude.h"
#include "hf/result.h"
#include "text/location_file.h"

namespace mvx::predict {

// The station name field of the settings file and the summary header hold at
// most this many characters.
inline constexpr std::size_t kStationNameMax = 18;

enum class PlaceForm { Preset, Location, Locator, Coordinates };

struct Place {
    PlaceForm form = PlaceForm::Coordinates;
    // Preset name, locator ("FN31pr"), "42.35N 71.05W", or for an entry of
    // the location file its country and prefix, "Japan (JA)", so that it is
    // never taken for the preset of the same name.
    std::string name;
    std::string prefix;  // the location file's prefix, for PlaceForm::Location
    int preset = 0;      // 1..21 for PlaceForm::Preset
    float lat_deg = 0;   // north positive
    float lon_deg = 0;   // WEST positive, as the program stores it

    float lonEastDeg() const { return eastFromWest(lon_deg); }
    // The name as the station name field holds it, 18 characters: an entry
    // of the location file keeps its "(prefix)" and gives up the end of its
    // country name.
    std::string stationName() const;
};

// A location file as read: the records up to the end-of-file record (all
// that hfp_mvx reads), then the aliases written after it, more prefixes
// and ("=" first) whole callsigns of those countries.
struct Locations {
    std::vector<LocationRecord> entries;
    std::vector<LocationRecord> aliases;
};

// Every record of a location file's text, or of a country file in the
// cty.dat format, told apart by their content. `file_name` only names the
// file in the message of a failure (a record that is cut short or has a
// latitude or longitude that is not a number, a file without an end-of-file
// record, a malformed cty.dat line).
Result<Locations> readLocations(std::string text, std::string_view file_name);

// The records of a location file by the texts that name them, made once so
// that a place is found without reading every record. It holds positions in
// the Locations it was made from, so it serves that file and its copies.
class LocationIndex {
  public:
    enum class Key {
        Call,         // aliases "=CALL", by CALL
        EntryPrefix,  // entries, by prefix
        AliasPrefix,  // the other aliases, by prefix
        Country,      // entries, by country name
    };
    using Positions = std::vector<std::uint32_t>;

    LocationIndex() = default;
    explicit LocationIndex(const Locations& loc);

    // The positions, in file order, of the records whose text of `key` is
    // `text` in any case.
    const Positions& find(Key key, std::string_view text) const;
    // The first entry of exactly this country name.
    std::optional<std::uint32_t> firstEntryOf(const std::string& country) const;
    std::size_t longestPrefix() const { return longest_prefix_; }

  private:
    std::array<std::unordered_map<std::string, Positions>, 4> by_;
    std::unordered_map<std::string, std::uint32_t> first_entry_;
    std::size_t longest_prefix_ = 0;
};

// The text of the delivered location file, data/HFP_CTY.DAT, as built in.
std::string_view deliveredLocationText();

// True when `text` can only be a prefix, callsign or country name, so the
// location file has to be read for it. Numbers, coordinates, locators and
// preset names do not need the file.
bool needsLocations(std::string_view text);

// True when `text` is a pair of coordinates as parsePlace reads it
// ("-33.87,151.22", "42.35N 71.05W").
bool isCoordinatePair(std::string_view text);

// The place a --tx / --rx value names. Tried in this order, the first form
// that fits deciding:
//   1. a whole number: preset 1..21;
//   2. two numbers: coordinates, "42.35N,71.05W", "33.87S 151.22E" or signed
//      degrees east positive "-33.87,151.22" (comma and/or blanks between);
//   3. a Maidenhead locator of 4, 6 or 8 characters, any case: the centre of
//      its square;
//   4. a preset name, whole and in any case ("japan");
//   5. a whole callsign of the aliases ("=W1AW/KG4" in the file), any case;
//   6. a prefix of the location file or its aliases, whole ("ja", "w");
//   7. a country name of the location file, whole and in any case;
//   8. a callsign or prefix with a digit ("JA1ABC", "W6", "VK2"): its longest
//      prefix among the entries and aliases; of "W6/JA1ABC" or "JA1ABC/P" the
//      part that is not a plain suffix (P, M, MM, AM, QRP...) and, of two,
//      the shorter;
//   9. whole words of one name only, among the preset names and the
//      countries ("conway"), then a part of one name ("mediterr"); several
//      are refused with the list of them. A text of one character is only
//      ever a prefix.
// `locations` may be null when needsLocations(text) is false; a text that
// needs them without them is refused.
Result<Place> parsePlace(std::string_view text, const Locations* locations);
// The same, the records found through `index` (made from *locations, or
// null to read them all): the same place or refusal for every text.
Result<Place> parsePlace(std::string_view text, const Locations* locations,
                         const LocationIndex* index);

// The place service: places resolved over one loaded location file (or none,
// for callers that only give presets, locators and coordinates).
class Places {
  public:
    Places() = default;
    explicit Places(Locations loaded) : locations_(std::move(loaded)) {}
    // With the index of the file made now (some milliseconds): for a caller
    // that resolves many places, a server.
    static Places indexed(Locations loaded) {
        Places p(std::move(loaded));
        p.index_.emplace(*p.locations_);
        return p;
    }
    // Over the delivered location file built into the library.
    static Places delivered();

    // parsePlace over the file held.
    Result<Place> resolve(std::string_view text) const {
        return parsePlace(text, locations(), index_ ? &*index_ : nullptr);
    }
    const Locations* locations() const { return locations_ ? &*locations_ : nullptr; }

  private:
    std::optional<Locations> locations_;
    std::optional<LocationIndex> index_;
};

// Coordinates as the program writes them for a name: "42.35N 71.05W".
std::string coordinatesName(float lat_deg, float lon_west_deg);

}  // namespace mvx::predict
