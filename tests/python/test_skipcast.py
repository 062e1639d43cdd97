"""The Python module against hfp_predict: the same rows, maps and places for
the same options, the command line's messages in the exceptions, threads,
the signatures of the stub and the installed package.

Run by CTest with PYTHONPATH at the build's package and MVX_HFP_PREDICT,
MVX_BUILD_DIR, MVX_PYTHON_SITE and MVX_SOURCE_DIR set. Every run names its
month, and both sides run in an empty scratch folder, so no settings file
of the current folder, date or clock takes part.
"""

import ast
import concurrent.futures
import csv
import inspect
import io
import math
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import skipcast

HFP_PREDICT = os.environ["MVX_HFP_PREDICT"]


@pytest.fixture(autouse=True)
def scratch_folder(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    # hfp_predict would take a home station of the user's for what is left out.
    monkeypatch.setenv("XDG_CONFIG_HOME", str(tmp_path))
    return tmp_path


def run_cli(args, ok=True):
    """hfp_predict's output (ok) or its one-line message without the program
    name (refused, status 2)."""
    p = subprocess.run([HFP_PREDICT, *args], capture_output=True, text=True, check=False)
    if ok:
        assert p.returncode == 0, p.stderr
        return p.stdout
    assert p.returncode == 2, (p.returncode, p.stdout)
    assert p.stderr.startswith("hfp_predict: ") and p.stderr.count("\n") == 1, p.stderr
    return p.stderr[len("hfp_predict: "):-1]


def cli_csv(args):
    return list(csv.DictReader(io.StringIO(run_cli([*args, "-f", "csv"]))))


def same_number(value, text):
    """A CSV number (the program's 7 digits of a single-precision value) and a
    module float (the shortest text of that value); an empty field and None."""
    if text == "":
        return value is None or (isinstance(value, float) and math.isnan(value))
    return value is not None and float(f"{float(np.float32(value)):.7g}") == float(text)


TEXT_COLUMNS = {"time_utc", "hops", "smeter", "tx_name", "rx_name", "path", "p533_mode"}

# Keyword arguments and the command line they stand for, written out by hand.
PREDICT_CASES = [
    (("W1", "JA"), dict(month=6, hours=[0, 12.3], freqs=[7, 14.1, 28], modes=3),
     ["--tx", "W1", "--rx", "JA", "--month", "6", "--hours", "0,12.3", "--freqs", "7,14.1,28",
      "--modes", "3"]),
    (("FN31pr", "-33.87,151.22"),
     dict(month=1, freqs="hibands", long_path=True, tx_antenna="Y", min_elevation=5),
     ["--tx", "FN31pr", "--rx", "-33.87,151.22", "--month", "1", "--freqs", "hibands",
      "--path", "long", "--tx-antenna", "Y", "--min-elevation", "5"]),
    (("G", "VK"), dict(month=[3, 9], hours="6-18/3", hops=["2F", "1F1E", "3E"], ssn=150,
                       power=0.1, f2_height=320),
     ["--tx", "G", "--rx", "VK", "--month", "3,9", "--hours", "6-18/3", "--hops", "2F,1F1E,3E",
      "--ssn", "150", "--power", "0.1", "--f2-height", "320"]),
    ((5, "ZS6"), dict(month=12, hours="14:30", single_e=True, rx_antenna="D", bandwidth=500,
                      snr=10, sfn=100, tx_noise=1, rx_noise=3, e_height=105),
     ["--tx", "5", "--rx", "ZS6", "--month", "12", "--hours", "14:30", "--single-e",
      "--rx-antenna", "D", "--bandwidth", "500", "--snr", "10", "--sfn", "100", "--tx-noise", "1",
      "--rx-noise", "3", "--e-height", "105"]),
    (("42.35N 71.05W", "JA1ABC"),
     dict(month=7, hours=[1, 2], freqs=[3.5, 10.1], tx_antenna="G", tx_gain=-3.5, modes=2,
          long_path=False),
     ["--tx", "42.35N 71.05W", "--rx", "JA1ABC", "--month", "7", "--hours", "1,2",
      "--freqs", "3.5,10.1", "--tx-antenna", "G", "--tx-gain", "-3.5", "--modes", "2",
      "--path", "short"]),
    # The operating mode's bandwidth and S/N, an explicit S/N over the mode's.
    (("FN31pr", "JA"), dict(month=6, hours=[12, 18.3], freqs=14, mode="ft8"),
     ["--tx", "FN31pr", "--rx", "JA", "--month", "6", "--hours", "12,18.3", "--freqs", "14",
      "--mode", "ft8"]),
    (("FN31pr", "VK"), dict(month=6, hours="18:30", mode="CW", snr=3),
     ["--tx", "FN31pr", "--rx", "VK", "--month", "6", "--hours", "18:30", "--mode", "CW",
      "--snr", "3"]),
    # The second model: its own columns, one mode per time and frequency.
    (("FN31pr", "JA"), dict(month=6, hours=[0, 12.3], freqs=[7, 14.1, 28], model="p533"),
     ["--tx", "FN31pr", "--rx", "JA", "--month", "6", "--hours", "0,12.3", "--freqs",
      "7,14.1,28", "--model", "p533"]),
]


@pytest.mark.parametrize("places,kwargs,cli", PREDICT_CASES)
def test_predict_gives_the_numbers_of_the_csv(places, kwargs, cli):
    rows = skipcast.predict(*places, **kwargs)
    want = cli_csv(cli)
    assert isinstance(rows, skipcast.Rows) and len(rows) == len(want) > 0
    assert any(r.mode is None for r in rows) or any(r["mode"] != "none" for r in want)
    array = rows.to_numpy()
    for row, line, rec in zip(rows, want, array):
        for column, text in line.items():
            value = getattr(row, column)
            if column == "mode":
                assert value == (None if text == "none" else int(text)), (column, row)
                assert rec["mode"] == (value or 0)
            elif column == "month":
                assert value == int(text) and rec["month"] == value
            elif column in TEXT_COLUMNS:
                assert (value or "") == text, (column, row)
                assert rec[column] == text
            else:
                assert isinstance(value, (float, type(None))), (column, value)
                assert same_number(value, text), (column, value, text)
                assert same_number(float(rec[column]), text), (column, rec[column], text)
        assert (row.mode is None) == (line["mode"] == "none")
    assert repr(rows[0]).startswith("Row(month=")


MAP_CASES = [
    # The figure left out is totrel.
    (("W1", 14, 14.1), dict(grid=10, month=6),
     ["--tx", "W1", "--hours", "14", "--freqs", "14.1", "--grid", "10", "--month", "6",
      "--figure", "totrel"]),
    (("JA", "06:30", 7), dict(grid=6, figure="snr", month=12, long_path=True, jobs=3, ssn=20),
     ["--tx", "JA", "--hours", "06:30", "--freqs", "7", "--grid", "6", "--figure", "snr",
      "--month", "12", "--path", "long", "--jobs", "3", "--ssn", "20"]),
    (("W1", 14, 14.1), dict(grid=10, month=6, model="p533"),
     ["--tx", "W1", "--hours", "14", "--freqs", "14.1", "--grid", "10", "--month", "6",
      "--figure", "totrel", "--model", "p533"]),
]


def test_p533_rows_have_none_for_what_only_the_mvx_model_gives():
    p533 = skipcast.predict("FN31pr", "JA", month=6, hours=12, freqs=[7, 14], model="p533")
    mvx = skipcast.predict("FN31pr", "JA", month=6, hours=12, freqs=[7, 14])
    for r in p533:
        assert r.sigrel_pct is None and r.pathrel_pct is None and r.delay_ms is None
        assert r.gain_dbi is None
        assert (r.p533_mode is None) == (r.mode is None)
    assert all(r.p533_mode is None and r.p533_bmuf_mhz is None for r in mvx)
    hours = skipcast.best("FN31pr", "JA", month=6, hours=[0, 12], model="p533")
    assert any(h.band_mhz is not None for h in hours)
    assert all(h.pathrel_pct is None and h.sigrel_pct is None for h in hours)


@pytest.mark.parametrize("args,kwargs,cli", MAP_CASES)
def test_coverage_map_gives_the_grid_of_the_map_csv(args, kwargs, cli):
    m = skipcast.coverage_map(*args, **kwargs)
    want = cli_csv(["--map", *cli])
    figure = cli[cli.index("--figure") + 1]
    assert m.figure == figure and list(want[0])[4] == figure
    rows, cols = m.values.shape
    assert m.values.dtype == np.float64 and m.lat_deg.shape == (rows,) and m.lon_deg.shape == (cols,)
    assert len(want) == rows * cols
    # The mvx model finds no mode somewhere in these maps; the method may give
    # a mode in every cell.
    assert "--model" in cli or np.isnan(m.values).any()
    assert not np.isnan(m.values).all()
    for k, line in enumerate(want):
        i, j = divmod(k, cols)
        assert m.lat_deg[i] == float(line["lat_deg"]) and m.lon_deg[j] == float(line["lon_deg"])
        assert same_number(float(m.values[i, j]), line[figure]), (i, j, m.values[i, j], line)
    assert m.lon_deg[0] < 0 < m.lon_deg[-1] and m.lat_deg[0] < 0 < m.lat_deg[-1]
    assert m.time_utc == want[0]["time_utc"] and m.freq_mhz == float(want[0]["freq_mhz"])


@pytest.mark.parametrize("text", ["JA", "FN31pr", "-33.87,151.22", "42.35N 71.05W", 7, "w1aw"])
def test_place_is_where_hfp_predict_puts_the_receiver(text):
    p = skipcast.place(text)
    line = cli_csv(["--tx", "W1", "--rx", str(text), "--month", "6", "--hours", "0",
                    "--freqs", "14"])[0]
    assert isinstance(p, skipcast.Place) and p.name == line["rx_name"]
    assert same_number(p.lat_deg, line["rx_lat_deg"]) and same_number(p.lon_deg, line["rx_lon_deg"])
    assert tuple(p) == (p.name, p.lat_deg, p.lon_deg)


def bandwidth_zero_settings():
    """The delivered settings with a receiver bandwidth of 0, in the current
    folder: they read, and every prediction on them fails."""
    text = (pathlib.Path(os.environ["MVX_SOURCE_DIR"]) / "data" / "HFP_MVX.DEF").read_bytes()
    assert text.count(b",3000,0,.1,") == 1
    pathlib.Path("bw0.DEF").write_bytes(text.replace(b",3000,0,.1,", b",0,0,.1,"))
    return "bw0.DEF"


P = ("W1", "JA")
BASE = ["--tx", "W1", "--rx", "JA", "--month", "6", "--hours", "0", "--freqs", "14", "-f", "csv"]
MAP = ["--tx", "W1", "--map", "--month", "6", "--hours", "0", "--freqs", "14", "--grid", "10",
       "-f", "csv"]

# A refused call, its class and the hfp_predict command line with the same message.
ERROR_CASES = [
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, min_elevation=100),
     skipcast.OptionError, BASE + ["--min-elevation", "100"]),
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, bogus_option=1),
     skipcast.OptionError, BASE + ["--bogus-option", "1"]),
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, ssn=100, sfn=100),
     skipcast.OptionError, BASE + ["--ssn", "100", "--sfn", "100"]),
    (lambda: skipcast.predict(*P, month=13), skipcast.OptionError,
     ["--tx", "W1", "--rx", "JA", "--month", "13", "-f", "csv"]),
    # Refused by the settings' antenna, after the option table.
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, rx_gain=3), skipcast.OptionError,
     BASE + ["--rx-gain", "3"]),
    (lambda: skipcast.predict("XQXQ", "JA", month=6, hours=0, freqs=14), skipcast.PlaceError,
     ["--tx", "XQXQ"] + BASE[2:]),
    (lambda: skipcast.predict("W1", "mediterr an", month=6, hours=0, freqs=14),
     skipcast.PlaceError, BASE[:2] + ["--rx", "mediterr an"] + BASE[4:]),
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, settings="none.DEF"),
     skipcast.SettingsError, BASE + ["--settings", "none.DEF"]),
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14, locations="none.DAT"),
     skipcast.SettingsError, BASE + ["--locations", "none.DAT"]),
    (lambda: skipcast.predict(*P, month=6, hours=0, freqs=14,
                                settings=bandwidth_zero_settings()),
     skipcast.PredictError, BASE + ["--settings", "bw0.DEF"]),
    (lambda: skipcast.coverage_map("W1", 0, 14, grid=10, month=6, figure="hops"),
     skipcast.OptionError, MAP + ["--figure", "hops"]),
    (lambda: skipcast.coverage_map("W1", 0, 14, grid=7, month=6), skipcast.OptionError,
     MAP[:-4] + ["--grid", "7", "-f", "csv"]),
    (lambda: skipcast.coverage_map("W1", 0, 14, grid=10, month=6, rx="JA"),
     skipcast.OptionError, MAP + ["--rx", "JA"]),
    (lambda: skipcast.coverage_map("XQXQ", 0, 14, grid=10, month=6), skipcast.PlaceError,
     ["--tx", "XQXQ"] + MAP[2:]),
    (lambda: skipcast.coverage_map("W1", 0, 14, grid=10, month=6,
                                     settings=bandwidth_zero_settings()),
     skipcast.PredictError, MAP + ["--settings", "bw0.DEF"]),
]


@pytest.mark.parametrize("call,error,cli", ERROR_CASES)
def test_errors_carry_the_command_lines_message(call, error, cli):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == run_cli(cli, ok=False)
    assert isinstance(raised.value, skipcast.Error) and isinstance(raised.value, ValueError)


def test_errors_of_the_module_itself():
    for e in (skipcast.OptionError, skipcast.PlaceError, skipcast.SettingsError,
              skipcast.PredictError):
        assert issubclass(e, skipcast.Error) and issubclass(e, ValueError) and e.__doc__
        assert e is not skipcast.Error and sum(issubclass(e, f) for f in (
            skipcast.OptionError, skipcast.PlaceError, skipcast.SettingsError,
            skipcast.PredictError)) == 1
    with pytest.raises(skipcast.PlaceError) as raised:
        skipcast.place("XQXQ")
    assert str(raised.value).startswith('unknown place "XQXQ"')
    with pytest.raises(skipcast.OptionError, match="format= is not an option of predict"):
        skipcast.predict(*P, month=6, format="json")
    with pytest.raises(skipcast.OptionError, match="long_path= takes True or False"):
        skipcast.predict(*P, month=6, long_path="yes")
    # The cache of the solar tables and the home station are the program's.
    with pytest.raises(skipcast.OptionError, match="--ssn auto reads hfp_predict's cached"):
        skipcast.predict(*P, month=6, ssn="auto")
    with pytest.raises(skipcast.OptionError, match="station= is not an option of predict"):
        skipcast.predict(*P, month=6, station="home.conf")
    with pytest.raises(skipcast.OptionError, match="hour= is one value"):
        skipcast.coverage_map("W1", [0, 1], 14, month=6)


def test_best_and_to_give_the_numbers_of_the_csv():
    hours = skipcast.best("FN42", "JA", month=6, ssn=100, modes=2)
    want = cli_csv(["--tx", "FN42", "--rx", "JA", "--month", "6", "--ssn", "100", "--modes", "2",
                    "--best"])
    assert len(hours) == len(want) == 24
    for h, w in zip(hours, want):
        assert h.time_utc == w["time_utc"] and (h.hops or "none") == w["hops"]
        for name in ("muf_mhz", "fot_mhz", "band_mhz", "totrel_pct", "snr_db", "takeoff_deg"):
            assert same_number(getattr(h, name), w[name]), (name, h, w)
        assert h.fot_mhz == pytest.approx(0.85 * h.muf_mhz)
    assert hours.to_numpy()["totrel_pct"].shape == (24,)

    table = skipcast.to("FN42", ["continents", "VK"], month=6, hours=[2, 14], ssn=100)
    want = cli_csv(["--tx", "FN42", "--to", "continents,VK", "--month", "6", "--hours", "2,14",
                    "--ssn", "100"])
    assert table.totrel_pct.shape == (7, 2, 9) and table.to_numpy() is table.totrel_pct
    assert table.destinations[2] == "Europe (EU)" and table.times_utc == ["02:00", "14:00"]
    i = 0
    for d in range(7):
        for t in range(2):
            for b in range(9):
                w = want[i]
                i += 1
                assert w["destination"] == table.destinations[d]
                assert table.lat_deg[d] == pytest.approx(float(w["lat_deg"]), abs=1e-12)
                assert same_number(table.bands_mhz[b], w["band_mhz"])
                assert same_number(table.totrel_pct[d, t, b], w["totrel_pct"]), (d, t, b)
                assert (table.hops[d][t][b] or "none") == w["hops"]
    with pytest.raises(skipcast.PlaceError) as raised:
        skipcast.to("FN42", "JA,Nowhereland", month=6, hours=14)
    assert str(raised.value) == run_cli(["--tx", "FN42", "--to", "JA,Nowhereland", "--month",
                                         "6", "--hours", "14"], ok=False)
    with pytest.raises(skipcast.OptionError, match="leave out --freqs"):
        skipcast.best("FN42", "JA", month=6, freqs=14)


def test_eight_threads_give_the_rows_of_one():
    cases = [(places, kwargs) for places, kwargs, _ in PREDICT_CASES]
    alone = [skipcast.predict(*p, **k) for p, k in cases]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        jobs = [pool.submit(skipcast.predict, *cases[i % len(cases)][0], **cases[i % len(cases)][1])
                for i in range(16)]
        jobs.append(pool.submit(skipcast.coverage_map, "W1", 14, 14.1, grid=10, month=6))
        together = [j.result() for j in jobs]
    for i, rows in enumerate(together[:-1]):
        assert rows == alone[i % len(cases)]
    m = skipcast.coverage_map("W1", 14, 14.1, grid=10, month=6)
    assert np.array_equal(together[-1].values, m.values, equal_nan=True)


def stub_signatures():
    here = pathlib.Path(skipcast.__file__).parent
    assert (here / "py.typed").exists()
    tree = ast.parse((here / "__init__.pyi").read_text())
    out = {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            a = node.args
            out[node.name] = [x.arg for x in a.args] + (["**" + a.kwarg.arg] if a.kwarg else [])
    return out


def test_stub_names_every_function_with_its_parameters():
    stub = stub_signatures()
    for name in ("predict", "coverage_map", "best", "to", "place"):
        params = inspect.signature(getattr(skipcast, name)).parameters.values()
        real = [("**" + p.name) if p.kind is p.VAR_KEYWORD else p.name for p in params]
        assert stub[name] == real, name
        assert getattr(skipcast, name).__doc__
    for cls in (skipcast.Row, skipcast.Rows, skipcast.CoverageMap, skipcast.Place, skipcast.Error,
                skipcast.BestHour, skipcast.BestHours, skipcast.ToTable):
        assert cls.__doc__


def test_installed_package_imports_from_the_prefix(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", os.environ["MVX_BUILD_DIR"], "--component",
                    "python_site", "--prefix", str(prefix)], check=True, capture_output=True)
    site = prefix / os.environ["MVX_PYTHON_SITE"]
    files = sorted(p.name for p in (site / "skipcast").iterdir())
    assert files[:3] == ["__init__.py", "__init__.pyi", "_skipcast" + files[2][len("_skipcast"):]]
    assert files[3:] == ["py.typed"] and files[2].endswith(".so")
    script = ("import skipcast, sys\n"
              "print(skipcast.__file__)\n"
              "print(skipcast.place('JA').name)\n")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(site)
    out = subprocess.run([sys.executable, "-c", script], env=env, cwd=tmp_path, check=True,
                         capture_output=True, text=True).stdout.splitlines()
    assert out == [str(site / "skipcast" / "__init__.py"), "Japan (JA)"]
