#include "placegen/placegen.h"

#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "text/error_table.h"
#include "text/input.h"
#include "text/location_file.h"

namespace mvx {

namespace {

// Latitude and longitude: a leading number the main program could not read is
// refused at its prompt rather than written into the file.
std::string inputCoordinate(Console& con) {
    for (;;) {
        std::optional<std::string> answer = parseAnswer(con.readEntry());
        if (answer && leadingNumber(*answer)) return *answer;
        con.line(kRedoFromStart);
    }
}

// Asks for the name until a file can be created under it.
std::string openOutput(Console& con, ReplaceFile& file) {
    for (;;) {
        con.put("ENTER NAME OF LAT/LON FILE: ");
        std::string name = inputAnswer(con);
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
        LocationRecord e;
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
