#include "hf/places.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "inputs/location_files.h"
#include "tests/support/file_bytes.h"

namespace mvx::predict {
namespace {

// A small location file: a country held by two prefixes, a country that is
// also a preset name, prefixes that share a start; after the end record the
// aliases as ctyimport writes them, one with its own position, whole
// callsigns ("=") among them.
constexpr const char* kFixture =
    "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
    "\"VK\",-23.7,-132.33,\"Australia\",\"OC\",\"59\",\"30\"\r\n"
    "\"K\",37.53,91.67,\"United States\",\"NA\",\"08\",\"05\"\r\n"
    "\"KH6\",21.12,157.48,\"Hawaii\",\"OC\",\"61\",\"31\"\r\n"
    "\"3D2\",-17.78,-177.92,\"Fiji\",\"OC\",\"56\",\"32\"\r\n"
    "\"3D2/c\",-22,-175,\"Conway Reef\",\"OC\",\"56\",\"32\"\r\n"
    "\"T1\",10,10,\"Twin\",\"EU\",\"1\",\"1\"\r\n"
    "\"T2\",11,11,\"Twin\",\"EU\",\"1\",\"1\"\r\n"
    "\"ZS8\",-46.88,-37.72,\"Pr. Edward & Marion Is.\",\"AF\",\"57\",\"38\"\r\n"
    "\"KL\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
    "\"KG4\",20,75,\"Guantanamo Bay\",\"NA\",\"11\",\"08\"\r\n"
    "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n"
    "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
    "\"7J\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
    "\"AX\",-23.7,-132.33,\"Australia\",\"OC\",\"59\",\"30\"\r\n"
    "\"VK\",-23.7,-132.33,\"Australia\",\"OC\",\"59\",\"30\"\r\n"
    "\"VK6\",-31.9,-115.9,\"Australia\",\"OC\",\"58\",\"29\"\r\n"
    "\"K\",37.53,91.67,\"United States\",\"NA\",\"08\",\"05\"\r\n"
    "\"W\",37.53,91.67,\"United States\",\"NA\",\"08\",\"05\"\r\n"
    "\"=W6ABC\",34,118,\"United States\",\"NA\",\"06\",\"03\"\r\n"
    "\"KL\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
    "\"KL7\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
    "\"=KL7XX/P\",58.3,134.4,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
    "\"=W1AW/KG4\",20,75,\"Guantanamo Bay\",\"NA\",\"11\",\"08\"\r\n"
    "\"3D2\",-17.78,-177.92,\"Fiji\",\"OC\",\"56\",\"32\"\r\n"
    "\"=3D2CR\",-22,-175,\"Conway Reef\",\"OC\",\"56\",\"32\"\r\n"
    "\r\n";

Locations fixture() {
    auto r = readLocations(kFixture, "fixture");
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.value() : Locations{};
}

// The centre of a locator by its definition, written independently of the
// parser: the grid divides 360 x 180 degrees into 18 fields, each into 10
// squares, each into 24 subsquares, each into 10 extended squares; the centre
// lies half a cell beyond the south-west corner.
std::pair<double, double> locatorCentre(const std::string& loc) {
    const int divisions[] = {18, 10, 24, 10};
    double lon_cell = 360, lat_cell = 180;
    double lon = -180, lat = -90;
    for (std::size_t k = 0; k < loc.size() / 2; ++k) {
        lon_cell /= divisions[k];
        lat_cell /= divisions[k];
        auto digit = [&](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            return (c | 0x20) - 'a';
        };
        lon += digit(loc[2 * k]) * lon_cell;
        lat += digit(loc[2 * k + 1]) * lat_cell;
    }
    return {lat + lat_cell / 2, lon + lon_cell / 2};  // lon east positive
}

struct Good {
    const char* text;
    PlaceForm form;
    const char* name;
    float lat;       // north positive
    float lon_west;  // as the program stores it
};

void expectPlace(const Good& c, const Locations* locations) {
    SCOPED_TRACE(c.text);
    auto r = parsePlace(c.text, locations);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->form, c.form);
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(r->lat_deg, c.lat);
    EXPECT_EQ(r->lon_deg, c.lon_west);
    EXPECT_EQ(r->lonEastDeg(), c.lon_west == 0 ? 0.0f : -c.lon_west);
}

TEST(Places, PresetsByNumberAndName) {
    const Good cases[] = {
        {"7", PlaceForm::Preset, "Japan", 35.75f, -139.80f},
        {"1", PlaceForm::Preset, "Alaska", 61.00f, 150.00f},
        {" 21 ", PlaceForm::Preset, "Southwest (USA)", 33.5f, 112.0f},
        {"007", PlaceForm::Preset, "Japan", 35.75f, -139.80f},
        {"japan", PlaceForm::Preset, "Japan", 35.75f, -139.80f},
        {"EAST COAST (USA)", PlaceForm::Preset, "East Coast (USA)", 39.00f, 77.00f},
        // A preset name wins over the same country name in the file.
        {"Australia", PlaceForm::Preset, "Australia", -33.87f, -151.22f},
    };
    const auto loc = fixture();
    for (const Good& c : cases) expectPlace(c, &loc);
    EXPECT_EQ(parsePlace("18", nullptr)->preset, 18);
}

TEST(Places, LocationFilePrefixesNamesAndParts) {
    const Good cases[] = {
        {"JA", PlaceForm::Location, "Japan (JA)", 36.4f, -138.38f},
        {"vk", PlaceForm::Location, "Australia (VK)", -23.7f, -132.33f},
        {"3d2", PlaceForm::Location, "Fiji (3D2)", -17.78f, -177.92f},  // whole prefix, not 3D2/c
        {"3D2/C", PlaceForm::Location, "Conway Reef (3D2/c)", -22.0f, -175.0f},
        {"fiji", PlaceForm::Location, "Fiji (3D2)", -17.78f, -177.92f},
        {"conway", PlaceForm::Location, "Conway Reef (3D2/c)", -22.0f, -175.0f},
        {"united", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"k", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"mediterr", PlaceForm::Preset, "East Mediterranean", 31.5f, -35.0f},
        // Whole words before parts: "edward" is a word of one name only.
        {"edward", PlaceForm::Location, "Pr. Edward & Marion Is. (ZS8)", -46.88f, -37.72f},
    };
    const auto loc = fixture();
    for (const Good& c : cases) expectPlace(c, &loc);
    auto ja = parsePlace("ja", &loc);
    EXPECT_EQ(ja->prefix, "JA");
    // The station name field keeps the prefix that tells it from the preset.
    EXPECT_EQ(ja->stationName(), "Japan (JA)");
    auto zs8 = parsePlace("ZS8", &loc);
    EXPECT_EQ(zs8->name, "Pr. Edward & Marion Is. (ZS8)");
    EXPECT_EQ(zs8->stationName(), "Pr. Edward & (ZS8)");
    EXPECT_EQ(parsePlace("6", &loc)->stationName(), "Hawaii");
}

// A prefix or callsign resolves as a country file is read: a whole callsign
// of the aliases first, then the longest prefix among entries and aliases,
// the alias's own position where it has one.
TEST(Places, CallsignsAndPrefixesTakeTheLongestMatch) {
    const Good cases[] = {
        {"W", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},  // an alias, whole
        {"W6", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"w6xyz", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"W6ABC", PlaceForm::Location, "United States (K)", 34.0f, 118.0f},  // =W6ABC
        {"W6ABCD", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"VK2", PlaceForm::Location, "Australia (VK)", -23.7f, -132.33f},
        {"VK6ABC", PlaceForm::Location, "Australia (VK)", -31.9f, -115.9f},  // VK6 over VK
        {"AX2000", PlaceForm::Location, "Australia (VK)", -23.7f, -132.33f},
        {"KL7", PlaceForm::Location, "Alaska (KL)", 61.4f, 148.87f},  // KL over K
        {"KL7AB", PlaceForm::Location, "Alaska (KL)", 61.4f, 148.87f},
        {"JA1ABC", PlaceForm::Location, "Japan (JA)", 36.4f, -138.38f},
        {"7J1ABC", PlaceForm::Location, "Japan (JA)", 36.4f, -138.38f},
        {"KH6XX", PlaceForm::Location, "Hawaii (KH6)", 21.12f, 157.48f},  // an entry's prefix
        {"3D2AB", PlaceForm::Location, "Fiji (3D2)", -17.78f, -177.92f},
        {"3d2cr", PlaceForm::Location, "Conway Reef (3D2/c)", -22.0f, -175.0f},
        {"W1AW/KG4", PlaceForm::Location, "Guantanamo Bay (KG4)", 20.0f, 75.0f},
        // The part of a "/" form that is not a plain suffix, the shorter of two.
        {"JA1ABC/P", PlaceForm::Location, "Japan (JA)", 36.4f, -138.38f},
        {"JA1ABC/qrp", PlaceForm::Location, "Japan (JA)", 36.4f, -138.38f},
        {"W6/JA1ABC", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"JA1ABC/W6", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"VK6/JA1ABC/MM", PlaceForm::Location, "Australia (VK)", -31.9f, -115.9f},
        {"K1ABC/4", PlaceForm::Location, "United States (K)", 37.53f, 91.67f},
        {"KL7XX/P", PlaceForm::Location, "Alaska (KL)", 58.3f, 134.4f},  // whole, as written
        {"KL7XX/M", PlaceForm::Location, "Alaska (KL)", 61.4f, 148.87f},
        {"W6ABC/P", PlaceForm::Location, "United States (K)", 34.0f, 118.0f},
    };
    const auto loc = fixture();
    for (const Good& c : cases) expectPlace(c, &loc);

    // Without aliases, as placegen writes a file, the entries' prefixes alone.
    const auto plain = readLocations(
        "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n" + endOfFileRecordLine(), "plain");
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(parsePlace("JA1ABC", &*plain)->name, "Japan (JA)");
    EXPECT_FALSE(parsePlace("W6", &*plain).ok());
}

TEST(Places, CoordinateForms) {
    const Good cases[] = {
        // The same single-precision values as the presets they name.
        {"42.35N,71.05W", PlaceForm::Coordinates, "42.35N 71.05W", 42.35f, 71.05f},
        {"33.87S 151.22E", PlaceForm::Coordinates, "33.87S 151.22E", -33.87f, -151.22f},
        {"-33.87,151.22", PlaceForm::Coordinates, "33.87S 151.22E", -33.87f, -151.22f},
        {"-33.87, +151.22", PlaceForm::Coordinates, "33.87S 151.22E", -33.87f, -151.22f},
        {"71.05w , 42.35n", PlaceForm::Coordinates, "42.35N 71.05W", 42.35f, 71.05f},
        {"42.35 N 71.05 W", PlaceForm::Coordinates, "42.35N 71.05W", 42.35f, 71.05f},
        {"0,0", PlaceForm::Coordinates, "0N 0E", 0.0f, 0.0f},
        {"-0,-0", PlaceForm::Coordinates, "0N 0E", 0.0f, 0.0f},
        {".5,-.5", PlaceForm::Coordinates, "0.5N 0.5W", 0.5f, 0.5f},
        {"90,180", PlaceForm::Coordinates, "90N 180E", 90.0f, -180.0f},
        {"90S,180W", PlaceForm::Coordinates, "90S 180W", -90.0f, 180.0f},
    };
    for (const Good& c : cases) expectPlace(c, nullptr);
}

TEST(Places, LocatorsOfEachLengthAndCase) {
    const char* texts[] = {"FN31",     "fn31",     "Fn31pr", "FN31PR",   "fn31pr",
                           "IO91wm12", "io91WM12", "AA00",   "RR99",     "AA00aa00",
                           "RR99xx99", "JJ00",     "PM95vr", "QF56od49", "GG58wh"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        auto r = parsePlace(t, nullptr);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->form, PlaceForm::Locator);
        const auto [lat, lon_east] = locatorCentre(t);
        EXPECT_EQ(r->lat_deg, static_cast<float>(lat));
        EXPECT_EQ(r->lonEastDeg(), static_cast<float>(lon_east));
    }
    // Worked by hand: FN31 is the square from 74W to 72W, 41N to 42N.
    auto fn31 = parsePlace("fn31", nullptr);
    EXPECT_EQ(fn31->lat_deg, 41.5f);
    EXPECT_EQ(fn31->lon_deg, 73.0f);
    EXPECT_EQ(fn31->name, "FN31");
    auto fn31pr = parsePlace("FN31PR", nullptr);
    EXPECT_EQ(fn31pr->name, "FN31pr");
    EXPECT_NEAR(fn31pr->lat_deg, 41.0 + 17.5 * 2.5 / 60, 1e-5);
    EXPECT_NEAR(fn31pr->lonEastDeg(), -74.0 + 15.5 * 5.0 / 60, 1e-5);
    EXPECT_EQ(parsePlace("io91WM12", nullptr)->name, "IO91wm12");
}

struct Bad {
    const char* text;
    const char* message_part;
};

TEST(Places, RefusalsSayWhatWasWrongOnOneLine) {
    const Bad cases[] = {
        {"", "no place given"},
        {"   ", "no place given"},
        {"0", "preset number \"0\" is outside 1 to 21"},
        {"22", "outside 1 to 21"},
        {"99999999999", "outside 1 to 21"},
        {"91,0", "latitude \"91\" is outside"},
        {"-90.01,0", "latitude \"-90.01\" is outside"},
        {"0,180.5", "longitude \"180.5\" is outside"},
        {"95N,10E", "latitude \"95N\" is outside"},
        {"10N,181W", "longitude \"181W\" is outside"},
        {"42N,71", "hemisphere letter with both coordinates or with neither"},
        {"42N,71N", "one coordinate needs N or S and the other E or W"},
        {"-42N,71W", "either a sign or a hemisphere letter"},
        {"SS00", "locator \"SS00\" is outside the grid"},
        {"FN31zz", "outside the grid"},
        {"twin", "\"twin\" matches 2 places: Twin (T1), Twin (T2)"},
        {"hawai", "matches 2 places: Hawaii (preset 6), Hawaii (KH6)"},
        // Whole words first: not Eastern Europe, Middle East ...
        {"east", "matches 2 places: East Coast (USA) (preset 4), East Mediterranean (preset 16)"},
        {"st", "and "},  // long lists are cut
        // One letter is a prefix, never a search for names holding it.
        {"a", "unknown place \"a\""},
        {"z", "unknown place \"z\""},
        {"xyzzy", "unknown place \"xyzzy\""},
        {"Q9ABC", "unknown place \"Q9ABC\""},
        {"P/M", "unknown place"},
        {"42.35N71.05W", "unknown place"},
        {"1e5,3", "unknown place"},
    };
    const auto loc = fixture();
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parsePlace(c.text, &loc);
        ASSERT_FALSE(r.ok()) << r->name;
        EXPECT_NE(r.error().find(c.message_part), std::string::npos) << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos);
    }
    EXPECT_FALSE(parsePlace("ja", nullptr).ok());
}

TEST(Places, OnlyNamesNeedTheLocationFile) {
    const std::pair<const char*, bool> cases[] = {
        {"ja", true},     {"Fiji", true},      {"FN31zz", true}, {"7", false},
        {"99", false},    {"42N,71W", false},  {"91,0", false},  {"FN31", false},
        {"japan", false}, {"IO91wm12", false}, {"W6", true},     {"JA1ABC/P", true},
    };
    for (const auto& [text, needs] : cases) EXPECT_EQ(needsLocations(text), needs) << text;
}

TEST(Places, LocationFileFaults) {
    const std::string entry = "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n";
    const std::string end = endOfFileRecordLine();
    struct Fault {
        std::string text;
        const char* message_part;
    };
    const Fault cases[] = {
        {"\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n", "f: no \"EOF\" record"},
        {"\"JA\",36.4,-138.38,\"Japan\"\r\n\"EOF\"\r\n", "f line 1: a record needs seven fields"},
        {"\r\n\"JA\",north,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n\"EOF\"\r\n",
         "f line 2: latitude and longitude must be numbers"},
        // Coordinates out of range are refused as on the command line.
        {"\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
         "\"Q1\",1000,-99999,\"Nowhere\",\"AS\",\"1\",\"1\"\r\n\"EOF\"\r\n",
         "f line 2: latitude 1000 is outside -90 to 90"},
        {"\"Q1\",-90.5,0,\"Nowhere\",\"AS\",\"1\",\"1\"\r\n\"EOF\"\r\n", "f line 1: latitude"},
        {"\"Q1\",0,-99999,\"Nowhere\",\"AS\",\"1\",\"1\"\r\n\"EOF\"\r\n",
         "f line 1: longitude -99999 is outside -180 to 180"},
        {"\"Q1\",0,180.01,\"Nowhere\",\"AS\",\"1\",\"1\"\r\n\"EOF\"\r\n", "f line 1: longitude"},
        {entry + end + "\"7J\",36.4,-200,\"Japan\",\"AS\",\"45\",\"25\"\r\n",
         "f line 3: longitude -200 is outside -180 to 180"},
        // Blank lines after the last entry are still no end record.
        {entry + "\r\n\r\n", "f: no \"EOF\" record"},
        // The aliases after the end record are read as carefully as the entries.
        {entry + end + entry + "\"7J\",36.4\r\n", "f line 4: a record needs seven fields"},
        {entry + end + "\"7J\",36.4,east,\"Japan\",\"AS\",\"45\",\"25\"\r\n",
         "f line 3: latitude and longitude must be numbers"},
        // A cty.dat is read as one, with its line numbers.
        {"Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n    JA,7J(26)\n", "f line 2: alias list"},
        {"Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n    JA,7J(41);\n", "f line 2: alias"},
    };
    for (const Fault& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = readLocations(c.text, "f");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.message_part), std::string::npos) << r.error();
    }
    // A second end record ends the aliases; so does the file's end, blank lines and all.
    auto two = readLocations(entry + end + entry + end + "junk\r\n", "f");
    ASSERT_TRUE(two.ok()) << two.error();
    EXPECT_EQ(two->aliases.size(), 1u);
    auto blank = readLocations(entry + end + entry + "\r\n \r\n", "f");
    ASSERT_TRUE(blank.ok()) << blank.error();
    EXPECT_EQ(blank->aliases.size(), 1u);
    // The limits themselves are places.
    const auto edges = readLocations(
        "\"N\",90,-180,\"Pole\",\"AS\",\"1\",\"1\"\r\n\"S\",-90,180,\"Pole\",\"AN\",\"1\",\"1\"\r\n"
        "\"EOF\"\r\n",
        "f");
    ASSERT_TRUE(edges.ok()) << edges.error();
    EXPECT_EQ(edges->entries.size(), 2u);
    // An endless input is refused after its first 16 MiB.
    const auto endless = loadLocations("/dev/zero");
    ASSERT_FALSE(endless.ok());
    EXPECT_EQ(endless.error(),
              "the location file /dev/zero is larger than 16 MiB, the limit of an input file");
}

std::string linesOf(const std::vector<LocationRecord>& records) {
    std::string out;
    for (const LocationRecord& r : records) out += locationRecordLine(r, NumberForm::Single);
    return out;
}

// A location file and the cty.dat it was made from read as the same places.
TEST(Places, ACountryFileReadsAsTheLocationFileMadeFromIt) {
    const char* cty =
        "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
        "    7J,JA,=JA1XYZ/P<35.0/-135.0>;\n"
        "Alaska:                   01:  01:  NA:   61.40:   148.87:     8.0:  KL:\n"
        "    AL,KL,KL7(1)[1];\n";
    const char* file =
        "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
        "\"KL\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
        "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n"
        "\"7J\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
        "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
        "\"=JA1XYZ/P\",35,-135,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
        "\"AL\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
        "\"KL\",61.4,148.87,\"Alaska\",\"NA\",\"01\",\"01\"\r\n"
        "\"KL7\",61.4,148.87,\"Alaska\",\"NA\",\"1\",\"1\"\r\n";
    auto from_cty = readLocations(cty, "cty.dat");
    auto from_file = readLocations(file, "HFP_CTY.DAT");
    ASSERT_TRUE(from_cty.ok()) << from_cty.error();
    ASSERT_TRUE(from_file.ok()) << from_file.error();
    EXPECT_EQ(linesOf(from_cty->entries), linesOf(from_file->entries));
    EXPECT_EQ(linesOf(from_cty->aliases), linesOf(from_file->aliases));
    EXPECT_EQ(parsePlace("JA1XYZ/P", &*from_cty)->lat_deg, 35.0f);
    EXPECT_EQ(parsePlace("AL7AB", &*from_cty)->name, "Alaska (KL)");
}

TEST(Places, WithoutAFileTheDeliveredOneIsBuiltIn) {
    auto file = loadLocations(std::string(MVX_SOURCE_DIR) + "/data/HFP_CTY.DAT");
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file->entries.size(), 340u);
    EXPECT_GT(file->aliases.size(), 20000u);

    const std::string nowhere = "/nonexistent/HFP_CTY.DAT";
    auto built_in = locationsFor(std::nullopt, nowhere);
    ASSERT_TRUE(built_in.ok()) << built_in.error();
    EXPECT_EQ(linesOf(built_in->entries), linesOf(file->entries));
    EXPECT_EQ(linesOf(built_in->aliases), linesOf(file->aliases));
    EXPECT_EQ(deliveredLocationText(),
              testing::readFile(std::string(MVX_SOURCE_DIR) + "/data/HFP_CTY.DAT"));

    // A file that is there is read; one named that is not there is refused,
    // with the ways to a location file.
    const std::string here = std::string(MVX_SOURCE_DIR) + "/tests/predict/places_test.cpp";
    EXPECT_FALSE(locationsFor(std::nullopt, here).ok());
    auto missing = locationsFor(nowhere, nowhere);
    ASSERT_FALSE(missing.ok());
    for (const char* says :
         {"cannot read the location file /nonexistent/HFP_CTY.DAT (file not found)", "--locations",
          "hfp_mvx --init"})
        EXPECT_NE(missing.error().find(says), std::string::npos) << missing.error();

    const Locations& loc = *built_in;
    auto ja = parsePlace("JA", &loc);
    EXPECT_EQ(ja->name, "Japan (JA)");
    EXPECT_EQ(ja->lat_deg, 36.4f);
    EXPECT_EQ(ja->lonEastDeg(), 138.38f);
    EXPECT_EQ(parsePlace("Japan", &loc)->form, PlaceForm::Preset);
    EXPECT_EQ(parsePlace("VK", &loc)->name, "Australia (VK)");
    const std::pair<const char*, const char*> calls[] = {
        {"W", "United States of America (K)"},
        {"W6", "United States of America (K)"},
        {"VK2", "Australia (VK)"},
        {"KL7", "Alaska (KL)"},
        {"JA1ABC", "Japan (JA)"},
        {"JA1ABC/P", "Japan (JA)"},
        {"W6/JA1ABC", "United States of America (K)"},
        {"KH6ABC", "Hawaii (KH6)"},
        {"W1AW/KG4", "Guantanamo Bay (KG4)"},
        {"3D2CR", "Conway Reef (3D2/c)"},
    };
    for (const auto& [call, name] : calls) {
        auto p = parsePlace(call, &loc);
        ASSERT_TRUE(p.ok()) << call << ": " << p.error();
        EXPECT_EQ(p->name, name) << call;
    }
}

// The service's lookups through its index against reading every record, for
// every prefix, whole callsign and country of the delivered file and the
// callsigns made from them, and for the small fixture's ties and overrides.
TEST(Places, TheIndexFindsWhatReadingEveryRecordFinds) {
    auto delivered = locationsFor(std::nullopt, "/nonexistent/HFP_CTY.DAT");
    ASSERT_TRUE(delivered.ok()) << delivered.error();
    // An alias of a country with two entries takes the first one's name.
    Locations twins = fixture();
    LocationRecord t3 = twins.entries[7];
    ASSERT_EQ(t3.country, "Twin");
    t3.prefix = "T3";
    twins.aliases.push_back(t3);
    std::size_t compared = 0;
    for (const Locations& loc : {twins, *delivered}) {
        const Places places = Places::indexed(loc);
        std::vector<std::string> texts = {"w",    "W6",       "VK2",    "w1aw/kg4", "3d2cr",
                                          "twin", "united",   "island", "t",        "KL7XX/P",
                                          "ss00", "nowhere1", "T3",     "T39"};
        for (const LocationRecord& e : loc.entries) {
            for (const std::string& t : {e.prefix, e.country, e.prefix + "1ABC", "W6/" + e.prefix})
                texts.push_back(t);
        }
        for (std::size_t i = 0; i < loc.aliases.size(); ++i) {
            const LocationRecord& a = loc.aliases[i];
            const bool whole = !a.prefix.empty() && a.prefix.front() == '=';
            const std::string text = whole ? a.prefix.substr(1) : a.prefix;
            texts.push_back(text);
            // Of every few, a whole callsign with a suffix, lowered, or a
            // prefix's callsign (reading every record is slow).
            if (i % 8 != 0 && loc.aliases.size() > 100) continue;
            if (whole) {
                std::string call = text + "/P";
                for (char& c : call) c = static_cast<char>(std::tolower(c));
                texts.push_back(call);
            } else {
                texts.push_back(text + "7QQ");
            }
        }
        for (const std::string& t : texts) {
            const Result<Place> read = parsePlace(t, &loc);
            const Result<Place> indexed = places.resolve(t);
            ASSERT_EQ(read.ok(), indexed.ok()) << t;
            ++compared;
            if (!read.ok()) {
                EXPECT_EQ(read.error(), indexed.error()) << t;
                continue;
            }
            EXPECT_EQ(read->form, indexed->form) << t;
            EXPECT_EQ(read->name, indexed->name) << t;
            EXPECT_EQ(read->prefix, indexed->prefix) << t;
            EXPECT_EQ(read->lat_deg, indexed->lat_deg) << t;
            EXPECT_EQ(read->lon_deg, indexed->lon_deg) << t;
        }
    }
    EXPECT_GT(compared, 30000u);
}

}  // namespace
}  // namespace mvx::predict
