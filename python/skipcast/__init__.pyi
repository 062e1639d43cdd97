# The signatures of the skipcast package (PEP 561: py.typed beside it).
from typing import Any, NamedTuple, Optional

import numpy as np

__version__: str

class Error(ValueError): ...
class OptionError(Error): ...
class PlaceError(Error): ...
class SettingsError(Error): ...
class PredictError(Error): ...

class Row:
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
    # model="p533" only; None in the mvx model's rows.
    p533_mode: Optional[str]
    p533_field_dbuvm: Optional[float]
    p533_bmuf_mhz: Optional[float]
    p533_muf10_mhz: Optional[float]
    p533_muf90_mhz: Optional[float]
    p533_snr_upper_db: Optional[float]
    p533_snr_lower_db: Optional[float]

class Rows(list[Row]):
    def to_numpy(self) -> np.ndarray: ...

class CoverageMap:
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

class BestHour:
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

class BestHours(list[BestHour]):
    tx_name: str
    rx_name: str
    def to_numpy(self) -> np.ndarray: ...

class ToTable:
    destinations: list[str]
    lat_deg: np.ndarray
    lon_deg: np.ndarray
    distance_km: np.ndarray
    times_utc: list[str]
    bands_mhz: np.ndarray
    totrel_pct: np.ndarray
    snr_db: np.ndarray
    hops: list[list[list[Optional[str]]]]
    month: int
    tx_name: str
    def to_numpy(self) -> np.ndarray: ...

class Place(NamedTuple):
    name: str
    lat_deg: float
    lon_deg: float

def predict(
    tx: str | int,
    rx: str | int,
    month: int | str | list[int] | None = ...,
    hours: float | str | list[float | str] | None = ...,
    freqs: float | str | list[float] | None = ...,
    **options: Any,
) -> Rows: ...
def coverage_map(
    tx: str | int,
    hour: float | str,
    freq: float,
    grid: float = ...,
    figure: str = ...,
    **options: Any,
) -> CoverageMap: ...
def best(
    tx: str | int,
    rx: str | int,
    month: int | str | None = ...,
    hours: float | str | list[float | str] | None = ...,
    **options: Any,
) -> BestHours: ...
def to(
    tx: str | int,
    dest: str | list[str],
    month: int | str | None = ...,
    hours: float | str | list[float | str] | None = ...,
    **options: Any,
) -> ToTable: ...
def place(text: str | int, settings: Optional[str] = ..., locations: Optional[str] = ...) -> Place: ...
