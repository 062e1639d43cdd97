/* skipcast.h: HF sky-wave predictions from C (and from any language that
 * calls C: Go through cgo, Python through ctypes).
 *
 *   skipcast *sc = skipcast_open(NULL);          settings of the current folder
 *   skipcast_set_tx(sc, "FN31pr");               any place form, checked at once
 *   skipcast_set_rx(sc, "JA");
 *   skipcast_set(sc, "month", "6");              any prediction option of
 *   skipcast_set(sc, "hours", "12,18:30");       hfp_predict by its long name
 *   if (skipcast_predict(sc) != SKIPCAST_OK) puts(skipcast_error(sc));
 *   for (size_t i = 0; i < skipcast_row_count(sc); ++i) {
 *       skipcast_row r;
 *       skipcast_get_row(sc, i, &r);
 *   }
 *   skipcast_free(sc);
 *
 * A context (skipcast *) holds everything its predictions use: the settings
 * as they were when it opened, the location file (loaded once, when a place
 * first needs it), the options set so far, the rows of its last prediction
 * and the status and message of its last failure.
 *
 * The rows are those of hfp_predict --format csv for the same options, with
 * the same numbers: without "hours" the 24 hours 0 to 23 UTC as separate
 * moments, with it the times given. A time and frequency where no mode
 * propagates has a row of its own with mode 0, empty texts and NAN figures.
 *
 * Errors: every call that fails returns its status and keeps it, with a
 * one-line message, in the context until the next call that fails; a call
 * that succeeds leaves them as they were (as errno is left), so
 * skipcast_status() and skipcast_error() tell about the last failure, not the
 * last call.
 *
 * Threads: a context is used by one thread at a time (calls on one context
 * from two threads at once must be serialised by the caller); any number of
 * contexts may be used at once, each on its own thread, with no locking:
 * contexts share nothing that a call changes.
 *
 * A NULL context is the one skipcast_open returns when memory runs out: every
 * call on it does nothing and returns SKIPCAST_ERR_MEMORY (row count 0, the
 * texts "" or the message below).
 */
#ifndef SKIPCAST_H
#define SKIPCAST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct skipcast skipcast;

enum skipcast_status {
    SKIPCAST_OK = 0,
    SKIPCAST_ERR_SETTINGS = 1, /* a settings file that cannot be read or used */
    SKIPCAST_ERR_OPTION = 2,   /* an unknown option, a bad value, options that contradict */
    SKIPCAST_ERR_PLACE = 3,    /* an unknown or ambiguous place, or a bad location file */
    SKIPCAST_ERR_PREDICT = 4,  /* the prediction itself failed, or an unexpected fault */
    SKIPCAST_ERR_RANGE = 5,    /* a row number past the rows, no rows, or no row to fill */
    SKIPCAST_ERR_MEMORY = 6    /* out of memory, or a NULL context */
};

/* One predicted mode row. Times are UTC; longitudes follow the usual
 * convention, east positive. */
typedef struct skipcast_row {
    int month;        /* 1..12 */
    int hour, minute; /* UTC */
    double freq_mhz;
    int mode;      /* 1 for the first mode row of a frequency; 0: no mode */
    char hops[16]; /* "2F", "1F1E" ... */
    double noise_dbw;
    double signal_dbuv;
    double signal_dbw;
    double snr_db;
    double sigrel_pct, pathrel_pct, totrel_pct;
    double takeoff_deg;
    char smeter[8]; /* "5", "9+12" ... */
    double mufo_mhz;
    double delay_ms;
    double gain_dbi;
} skipcast_row;

/* A context with the settings of `settings_path` (an HFP_MVX.DEF; its
 * folder's MVX_DISP.DEF is read too), or with NULL those of the current
 * folder, else the delivered ones; the settings file is checked here and
 * kept by its absolute path. NULL only when out of memory. A settings
 * failure gives a context whose status is SKIPCAST_ERR_SETTINGS: options can
 * still be set, and every skipcast_predict fails with that status and
 * message. */
skipcast *skipcast_open(const char *settings_path);

/* Releases the context and every text it returned; NULL does nothing. */
void skipcast_free(skipcast *sc);

/* The status and message of the last call that failed on the context
 * (SKIPCAST_OK and "" while none has). The message is valid until the next
 * failing call or skipcast_free. */
int skipcast_status(const skipcast *sc);
const char *skipcast_error(const skipcast *sc);

/* A prediction option of hfp_predict by its long name without "--" ("month",
 * "freqs", "hours", "modes", "hops", "single-e", "tx-antenna", "locations",
 * ...), its value the command line's text; `value` is NULL for an option
 * that takes none ("single-e"). Checked at once, with the other options set:
 * a refusal (SKIPCAST_ERR_OPTION, SKIPCAST_ERR_PLACE for "tx" and "rx" and a
 * location file that does not read) leaves every option as it was. An
 * option set again replaces its value; "modes", "hops" and "single-e" are one
 * choice, as are "ssn" and "sfn", so setting one replaces the other.
 * "figure" and "figures" are checked and kept but do not change the rows.
 * "mode" ("ft8", "ssb", ...) sets the bandwidth and the required S/N that
 * "bandwidth" and "snr" do not set themselves.
 * "model" is "mvx" (the default) or "p533", the ITU's method: its rows have
 * one mode per time and frequency, NAN for the figures it does not give
 * (sigrel_pct, pathrel_pct, delay_ms, gain_dbi), and skipcast_csv gives the
 * figures only it has (the p533_ columns of hfp_predict --model p533 -f csv).
 * Not options here: "format" (the rows are always those of --format csv),
 * "settings" (given to skipcast_open), "output", "help", "version", the
 * map options ("map", "grid", "projection", "jobs", "mark"), hfp_predict's
 * files ("station", "save-station", "update-solar", "year") and "ssn" auto.
 * "best" (no value) and "to" (a destination list: "continents", "cqzones",
 * "ituzones" or places parted by commas) are one choice: with either set,
 * skipcast_predict makes that table instead of rows (skipcast_get_best,
 * skipcast_get_to; skipcast_csv gives hfp_predict --best / --to -f csv).
 * Both look over the nine amateur bands ("freqs" is refused) with "modes"
 * (3 when not set); "to" is refused with "rx" set. */
int skipcast_set(skipcast *sc, const char *name, const char *value);

/* Takes an option back to the settings' value; an option not set is
 * SKIPCAST_OK. Unknown names are SKIPCAST_ERR_OPTION. */
int skipcast_unset(skipcast *sc, const char *name);

/* skipcast_set(sc, "tx", place) and (sc, "rx", place): a preset, prefix,
 * callsign, country, locator or coordinates, checked at once against the
 * location file; a place refused (SKIPCAST_ERR_PLACE, with the message
 * hfp_predict gives) leaves the previous place in force. */
int skipcast_set_tx(skipcast *sc, const char *place);
int skipcast_set_rx(skipcast *sc, const char *place);

/* Predicts with the options set so far. The rows stay until the next
 * prediction; a prediction that fails leaves none. */
int skipcast_predict(skipcast *sc);

size_t skipcast_row_count(const skipcast *sc);

/* Copies row `index` (0 to skipcast_row_count() - 1) into *row; past the
 * last row, with no rows or with row NULL: SKIPCAST_ERR_RANGE. */
int skipcast_get_row(const skipcast *sc, size_t index, skipcast_row *row);

/* The rows as hfp_predict --format csv writes them ("" without rows); valid
 * until the next prediction, the next skipcast_csv or skipcast_free. */
const char *skipcast_csv(skipcast *sc);

/* One hour of "best": the path MUF (the highest MUFo of the modes found on
 * the nine bands) and the FOT (0.85 x MUF), NAN in an hour without a mode;
 * the band with the highest total reliability among the best of the modes
 * of each band (ties by S/N) and its figures, band_mhz NAN and hops "" when
 * no band has a mode. */
typedef struct skipcast_best_row {
    int month;
    int hour, minute; /* UTC */
    double muf_mhz, fot_mhz;
    double band_mhz;
    char hops[16];
    double totrel_pct, snr_db, takeoff_deg, pathrel_pct, sigrel_pct, signal_dbuv;
} skipcast_best_row;

/* One cell of "to": a destination (by the name the output gives it, at the
 * point it was predicted at, east positive), a time and a band; the best of
 * the modes found there (the highest total reliability, ties by S/N), or
 * mode 0, hops "" and NAN figures where none propagates. */
typedef struct skipcast_to_cell {
    char destination[64];
    double lat_deg, lon_deg, distance_km;
    int month;
    int hour, minute; /* UTC */
    double band_mhz;
    int mode; /* 1: a mode propagates; 0: none */
    char hops[16];
    double totrel_pct, snr_db, pathrel_pct, takeoff_deg;
} skipcast_to_cell;

/* The hours of the last prediction with "best" set (0 otherwise), and hour
 * `index` copied into *row; past the last, with none or row NULL:
 * SKIPCAST_ERR_RANGE. */
size_t skipcast_best_count(const skipcast *sc);
int skipcast_get_best(const skipcast *sc, size_t index, skipcast_best_row *row);

/* The cells of the last prediction with "to" set (0 otherwise): every
 * destination, then every time ("hours", else the current UTC hour), then
 * every band from 1.8 MHz, the order of hfp_predict --to -f csv; cell
 * `index` copied into *cell as skipcast_get_best does. An unknown
 * destination fails the prediction with SKIPCAST_ERR_PLACE. */
size_t skipcast_to_count(const skipcast *sc);
int skipcast_get_to(const skipcast *sc, size_t index, skipcast_to_cell *cell);

/* The subsolar point (where the sun stands overhead) at `hour_utc` (0 to
 * under 24, fractions for minutes) of a Gregorian date: *lat_deg the sun's
 * declination, north positive, *lon_deg east positive, -180 to 180; within
 * about 0.01 degree between 1950 and 2050. The night side of the Earth is
 * where the sun is more than 90 degrees from this point. Needs no context.
 * A date that does not exist, an hour outside 0..24 or a NULL pointer:
 * SKIPCAST_ERR_RANGE, nothing written. */
int skipcast_subsolar(int year, int month, int day, double hour_utc, double *lat_deg,
                      double *lon_deg);

#ifdef __cplusplus
}
#endif

#endif /* SKIPCAST_H */
