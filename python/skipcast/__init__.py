"""HF sky-wave propagation predictions of SKIPCAST MVX for Python.

The functions take hfp_predict's options as keyword arguments, a dash
written as an underscore (``tx_antenna="Y"``, ``min_elevation=5``,
``single_e=True``), and give numbers as numbers: rows of a point prediction,
coverage maps as NumPy arrays, places as coordinates. Longitudes are east
positive. A refused input raises a subclass of :class:`Error` (itself a
``ValueError``) carrying hfp_predict's message.
"""

from __future__ import annotations

import math
from datetime import datetime, timezone
from dataclasses import dataclass, fields
from typing import Any, NamedTuple, Optional

import numpy as np


class Error(ValueError):
    """Any input the prediction refuses; the message is hfp_predict's."""


class OptionError(Error):
    """An option that the option table refuses or that contradicts another."""


class PlaceError(Error):
    """A place (tx, rx or place()) that names nothing, or more than one place."""


class SettingsError(Error):
    """A settings, display type or location file that cannot be read or used."""


class PredictError(Error):
    """A prediction that fails while it is computed."""


from . import _skipcast  # noqa: E402  (its errors are the classes above)

__all__ = [
    "Error",
    "OptionError",
    "PlaceError",
    "SettingsError",
    "PredictError",
    "Row",
    "Rows",
    "CoverageMap",
    "Place",
    "BestHour",
    "BestHours",
    "ToTable",
    "predict",
    "coverage_map",
    "best",
    "to",
    "place",
    "__version__",
]

__version__: str = _skipcast.version

# Options that are a flag on the command line: True gives the option.
_FLAGS = {"single_e"}
# Options of the program's output, not of a prediction.
_NOT_PREDICTION = {"format", "f", "output", "o", "map", "help", "h", "version", "V", "mark",
                   "best", "to",
                   "station", "save_station", "update_solar", "year"}


def _text(value: Any) -> str:
    """The option text of one value: numbers as Python writes them, lists
    parted by commas."""
    if isinstance(value, (list, tuple)):
        return ",".join(_text(v) for v in value)
    if isinstance(value, (bool, np.bool_)):
        return str(bool(value))
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    return str(value)


def _args(options: dict[str, Any], caller: str) -> list[str]:
    """hfp_predict's option texts of keyword arguments; None leaves an option out.
    The option table refuses what does not fit the call (``figure=`` in
    predict(), ``rx=`` in coverage_map()) with hfp_predict's own message."""
    args: list[str] = []
    for key, value in options.items():
        if key in _NOT_PREDICTION:
            raise OptionError(f"{key}= is not an option of {caller}()")
        if value is None:
            continue
        name = "--" + key.replace("_", "-")
        if key == "long_path":
            if not isinstance(value, (bool, np.bool_)):
                raise OptionError("long_path= takes True or False")
            args += ["--path", "long" if value else "short"]
        elif key in _FLAGS:
            if not isinstance(value, (bool, np.bool_)):
                raise OptionError(f"{name} takes True or False")
            if value:
                args.append(name)
        else:
            args += [name, _text(value)]
    return args


_ROW_FIELDS = (
    "month", "time_utc", "freq_mhz", "mode", "hops", "noise_dbw", "signal_dbuv", "signal_dbw",
    "snr_db", "sigrel_pct", "pathrel_pct", "totrel_pct", "takeoff_deg", "smeter", "mufo_mhz",
    "delay_ms", "gain_dbi",
)
_STATION_FIELDS = ("tx_name", "tx_lat_deg", "tx_lon_deg", "rx_name", "rx_lat_deg", "rx_lon_deg",
                   "path")


@dataclass(frozen=True, slots=True, repr=False)
class Row:
    """One row of a point prediction, named as hfp_predict's CSV columns.

    A row of an hour and frequency where no mode propagates has ``mode`` None
    and None for every figure after it. Figures are floats (the whole ones
    rounded as the tables show them), ``mode`` is the row's number within its
    frequency (1 the first), ``hops`` the hop text ("2F", "1F1E"),
    ``smeter`` the S-meter text, ``time_utc`` "HH:MM". With
    ``model="p533"`` the figures the method does not give (``sigrel_pct``,
    ``pathrel_pct``, ``delay_ms``, ``gain_dbi``) are None and the ``p533_``
    fields hold what only it gives (None in the mvx model's rows).
    """

    month: int
    time_utc: str
    freq_mhz: float
    mode: Optional[int]
    hops: Optional[str]
    noise_dbw: Optional[float]
    signal_dbuv: Optional[float]
    signal_dbw: Optional[float]
    snr_db: Optional[float]
    sigrel_pct: Optional[float]
    pathrel_pct: Optional[float]
    totrel_pct: Optional[float]
    takeoff_deg: Optional[float]
    smeter: Optional[str]
    mufo_mhz: Optional[float]
    delay_ms: Optional[float]
    gain_dbi: Optional[float]
    tx_name: str
    tx_lat_deg: float
    tx_lon_deg: float
    rx_name: str
    rx_lat_deg: float
    rx_lon_deg: float
    path: str
    p533_mode: Optional[str] = None
    p533_field_dbuvm: Optional[float] = None
    p533_bmuf_mhz: Optional[float] = None
    p533_muf10_mhz: Optional[float] = None
    p533_muf90_mhz: Optional[float] = None
    p533_snr_upper_db: Optional[float] = None
    p533_snr_lower_db: Optional[float] = None

    def __repr__(self) -> str:
        head = f"Row(month={self.month}, time_utc={self.time_utc!r}, freq_mhz={self.freq_mhz:g}"
        if self.mode is None:
            return head + ", mode=None)"
        return (head + f", mode={self.mode}, hops={self.hops!r}, snr_db={self.snr_db:g}, "
                f"totrel_pct={self.totrel_pct:g}, signal_dbuv={self.signal_dbuv:g}, "
                f"takeoff_deg={self.takeoff_deg:g}, smeter={self.smeter!r})")


_TEXT_FIELDS = {"time_utc", "hops", "smeter", "tx_name", "rx_name", "path", "p533_mode"}
_NO_P533 = (None,) * 7


class Rows(list):
    """The rows of a point prediction (a list of :class:`Row`), in the order
    of ``hfp_predict -f csv``."""

    def to_numpy(self) -> np.ndarray:
        """The rows as a NumPy structured array with a field per column:
        NaN for the figures of a row without a mode, whose ``mode`` is 0 and
        whose ``hops`` and ``smeter`` are empty."""
        dtype = []
        for f in fields(Row):
            if f.name in _TEXT_FIELDS:
                width = max([len(getattr(r, f.name) or "") for r in self] + [1])
                dtype.append((f.name, f"U{width}"))
            elif f.name in ("month", "mode"):
                dtype.append((f.name, "i4"))
            else:
                dtype.append((f.name, "f8"))
        out = np.empty(len(self), dtype=dtype)
        for i, r in enumerate(self):
            values = []
            for f in fields(Row):
                v = getattr(r, f.name)
                if v is None:
                    v = "" if f.name in _TEXT_FIELDS else (0 if f.name == "mode" else math.nan)
                values.append(v)
            out[i] = tuple(values)
        return out


def predict(tx: str, rx: str, month: Any = None, hours: Any = None, freqs: Any = None,
            **options: Any) -> Rows:
    """Predict the path from ``tx`` to ``rx`` as ``hfp_predict -f csv`` does.

    ``tx`` and ``rx`` are places as --tx takes them (a prefix "JA", a
    callsign, a locator, a preset number, "-33.87,151.22"). ``month`` is a
    month 1-12, a list of them or "all"; ``hours`` UTC times as --hours takes
    them (a number is HH.MM, so 14.3 is 14:30; or "14:30", or a list);
    ``freqs`` MHz, a list, "bands" or "hibands". Left out, each comes from
    the settings file (HFP_MVX.DEF of the current folder, else the delivered
    one) and the hours are the 24 of the day. Further keywords are
    hfp_predict's options: ``long_path=True`` (or ``path="long"``),
    ``tx_antenna="Y"``, ``min_elevation=5``, ``modes=3``, ``hops=["2F",
    "1F1E"]``, ``single_e=True``, ``ssn=120``, ``power=1.5``, ``settings=``,
    ``locations=``, ``model="p533"`` (the ITU's method; "mvx" the default)...

    Returns a :class:`Rows` list: every mode row of every month, hour and
    frequency, and a row with ``mode`` None where none propagates.
    """
    args = ["--tx", _text(tx), "--rx", _text(rx)]
    args += _args({"month": month, "hours": hours, "freqs": freqs, **options}, "predict")
    rows, stations, p533 = _skipcast.predict_rows(args)
    return Rows(Row(*r, *stations, *(_NO_P533 if e is None else e)) for r, e in zip(rows, p533))


@dataclass(frozen=True, slots=True)
class CoverageMap:
    """A coverage map: one figure per grid cell, the receiver at the centre
    of each cell.

    ``values[i, j]`` is the figure at latitude ``lat_deg[i]`` (south to north)
    and longitude ``lon_deg[j]`` (east positive, from 180 W eastwards), NaN
    where no mode propagates.
    """

    values: np.ndarray
    lat_deg: np.ndarray
    lon_deg: np.ndarray
    figure: str
    grid_deg: float
    month: int
    time_utc: str
    freq_mhz: float
    tx_name: str
    tx_lat_deg: float
    tx_lon_deg: float
    path: str

    def __repr__(self) -> str:
        rows, cols = self.values.shape
        return (f"CoverageMap({self.figure} at {self.freq_mhz:g} MHz, {self.time_utc} UTC, "
                f"month {self.month}, from {self.tx_name!r}: {rows} x {cols} cells of "
                f"{self.grid_deg:g} deg)")


def coverage_map(tx: str, hour: Any, freq: Any, grid: Any = 2, figure: str = "totrel",
                 **options: Any) -> CoverageMap:
    """A coverage map from ``tx`` as ``hfp_predict --map -f csv`` makes it.

    ``hour`` is one UTC time as --hours takes it (14, 14.3 for 14:30, or
    "14:30"), ``freq`` one frequency in MHz, ``grid`` the cell size in
    degrees (0.25-10, dividing 180), ``figure`` the figure of each cell as
    --figure names it ("totrel", "snr", "dbuv", "smeter", ...). Further
    keywords are hfp_predict's options (``month=6``, ``ssn=120``,
    ``long_path=True``, ``jobs=4``...). Returns a :class:`CoverageMap`.
    """
    for name, value in (("hour", hour), ("freq", freq)):
        if isinstance(value, (list, tuple)):
            raise OptionError(f"{name}= is one value: a map is of one time and frequency")
    args = ["--tx", _text(tx), "--hours", _text(hour), "--freqs", _text(freq),
            "--grid", _text(grid), "--figure", _text(figure)]
    args += _args(options, "coverage_map")
    values, lat, lon, fig, step, stations, month, time, freq_mhz = _skipcast.coverage_map(args)
    return CoverageMap(values, lat, lon, fig, step, month, time, freq_mhz, stations[0],
                       stations[1], stations[2], stations[6])


@dataclass(frozen=True, slots=True)
class BestHour:
    """One hour of :func:`best`, named as ``hfp_predict --best -f csv``'s
    columns: the path MUF and the FOT (0.85 x MUF, None in an hour without a
    mode), the band with the highest total reliability and its figures (None
    when no band has a mode; ``pathrel_pct`` and ``sigrel_pct`` None with
    ``model="p533"``, whose method gives neither)."""

    month: int
    time_utc: str
    muf_mhz: Optional[float]
    fot_mhz: Optional[float]
    band_mhz: Optional[float]
    hops: Optional[str]
    totrel_pct: Optional[float]
    snr_db: Optional[float]
    takeoff_deg: Optional[float]
    pathrel_pct: Optional[float]
    sigrel_pct: Optional[float]
    signal_dbuv: Optional[float]


class BestHours(list):
    """The hours of :func:`best` (a list of :class:`BestHour`)."""

    tx_name: str = ""
    rx_name: str = ""

    def to_numpy(self) -> np.ndarray:
        """The hours as a NumPy structured array, NaN for a figure that is
        None and "" for hops that are."""
        width = max([len(h.hops or "") for h in self] + [1])
        dtype = [(f.name, "U5" if f.name == "time_utc" else f"U{width}" if f.name == "hops"
                  else "i4" if f.name == "month" else "f8") for f in fields(BestHour)]
        out = np.empty(len(self), dtype=dtype)
        for i, h in enumerate(self):
            out[i] = tuple(("" if f.name == "hops" else math.nan) if getattr(h, f.name) is None
                           else getattr(h, f.name) for f in fields(BestHour))
        return out


def best(tx: str, rx: str, month: Any = None, hours: Any = None, **options: Any) -> BestHours:
    """The best band of every hour from ``tx`` to ``rx``, as ``hfp_predict
    --best -f csv`` gives it: over the nine amateur bands, of the modes found
    (``modes=3`` unless given) the one with the highest total reliability,
    ties by S/N. ``hours`` as in :func:`predict` (default the 24 hours);
    further keywords are hfp_predict's options. Returns :class:`BestHours`."""
    args = ["--tx", _text(tx), "--rx", _text(rx)]
    args += _args({"month": month, "hours": hours, **options}, "best")
    hours_out, stations = _skipcast.best_table(args)
    out = BestHours(BestHour(*h) for h in hours_out)
    out.tx_name, out.rx_name = stations[0], stations[3]
    return out


@dataclass(frozen=True, slots=True)
class ToTable:
    """The total reliability of every band to every destination of :func:`to`.

    ``totrel_pct[d, t, b]`` (and ``snr_db``) is destination ``destinations[d]``
    (predicted at ``lat_deg[d]``, ``lon_deg[d]``, east positive) at time
    ``times_utc[t]`` on band ``bands_mhz[b]``, the best of the modes found;
    NaN (and ``hops`` None) where none propagates.
    """

    destinations: list
    lat_deg: np.ndarray
    lon_deg: np.ndarray
    distance_km: np.ndarray
    times_utc: list
    bands_mhz: np.ndarray
    totrel_pct: np.ndarray
    snr_db: np.ndarray
    hops: list
    month: int
    tx_name: str

    def to_numpy(self) -> np.ndarray:
        """The total reliability array, destinations by times by bands."""
        return self.totrel_pct


def to(tx: str, dest: Any, month: Any = None, hours: Any = None, **options: Any) -> ToTable:
    """The bands from ``tx`` to destinations, as ``hfp_predict --to -f csv``
    gives them. ``dest`` is "continents", "cqzones", "ituzones" or places as
    --rx takes them (a list, or a text parted by commas); a zone or
    continent is predicted at the representative point the table gives.
    ``hours`` as in :func:`predict`; left out, the current UTC hour.
    Further keywords are hfp_predict's options. Returns a :class:`ToTable`."""
    if hours is None:
        hours = datetime.now(timezone.utc).hour
    args = ["--tx", _text(tx), "--to", _text(dest)]
    args += _args({"month": month, "hours": hours, **options}, "to")
    (names, lat, lon, dist, times, bands, totrel, snr, hops, stations,
     month_out) = _skipcast.to_table(args)
    return ToTable(names, lat, lon, dist, times, bands, totrel, snr, hops, month_out, stations[0])


class Place(NamedTuple):
    """A place as --tx takes it: its name, latitude north and longitude east."""

    name: str
    lat_deg: float
    lon_deg: float


def place(text: str, settings: Optional[str] = None, locations: Optional[str] = None) -> Place:
    """The place ``text`` names, as --tx and --rx read it: a prefix ("JA"),
    a callsign, a country or preset name, a locator, a preset number or a
    pair of coordinates. ``settings`` and ``locations`` name the files as
    --settings and --locations do."""
    name, lat, lon = _skipcast.place(_text(text), settings, locations)
    return Place(name, lat, lon)
