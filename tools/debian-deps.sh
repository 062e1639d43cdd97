#!/bin/sh
# Finds what `make run` (run) or `make test` (test) needs and this machine
# lacks, and on Debian installs just that with apt-get, through sudo when not
# root, saying what and why. Elsewhere it names what is missing and goes on.
# Usage: debian-deps.sh run|test|checks (checks: the second compiler, the
# fuzzers and the static checks of .ci/run, on top of what test needs)
set -eu
mode=${1:-test}

missing=""
why=""
need() { # package, reason: added when the probe that follows it fails
    missing="$missing $1"
    why="$why
  $1: $2"
}
has() { command -v "$1" >/dev/null 2>&1; }
header() { [ -f "/usr/include/$1" ] || [ -f "/usr/local/include/$1" ]; }
syspy() { [ -x /usr/bin/python3 ] && /usr/bin/python3 "$@" 2>/dev/null; }

has c++ || has g++ || need g++ "the C++20 compiler"
has cmake || need cmake "the build"
has ninja || need ninja-build "the build"
has pkg-config || need pkg-config "finding cairo for the build"
header cairo/cairo.h || need libcairo2-dev "drawing pictures (cairo)"
header png.h || need libpng-dev "writing map pictures (libpng)"
header nlohmann/json.hpp || need nlohmann-json3-dev "reading the solar-cycle tables (JSON)"
header curl/curl.h || ls /usr/include/*/curl/curl.h >/dev/null 2>&1 ||
    need libcurl4-openssl-dev "fetching the solar-cycle tables (libcurl)"
header httplib.h || need libcpp-httplib-dev "the HTTP service hfp_serve (cpp-httplib)"
if [ "$mode" != run ]; then
    header gtest/gtest.h || need libgtest-dev "the unit tests (GoogleTest)"
    header benchmark/benchmark.h || need libbenchmark-dev "the benchmarks (Google Benchmark)"
    has python3 || need python3 "reading CSV back in the tests"
    # The Python module is built for the system's interpreter, whose
    # packages these are (another python3 on PATH may have none of them).
    header pybind11/pybind11.h || need pybind11-dev "the Python module (pybind11)"
    syspy -c 'import pybind11' || need python3-pybind11 "the Python module (pybind11)"
    syspy -c 'import numpy' || need python3-numpy "the Python module's arrays (NumPy)"
    syspy -c 'import pytest' || need python3-pytest "the Python module's tests (pytest)"
    [ -f "$(syspy -c 'import sysconfig; print(sysconfig.get_path("include"))')/Python.h" ] ||
        need python3-dev "building the Python module (Python.h)"
    has tmux || need tmux "the end-to-end tests in a real terminal"
    has faketime || need faketime "CI's end-to-end runs on faked dates"
    has rsvg-convert || need librsvg2-bin "the picture tests (rsvg-convert)"
    has chromium || has chromium-browser || need chromium "the map page and hfp_serve page tests in a real headless browser"
    has groff || need groff-base "checking the man pages"
    has dpkg-shlibdeps || need dpkg-dev "building the Debian packages (dpkg-shlibdeps)"
    has lintian || need lintian "checking the Debian packages (lintian)"
    [ -f /usr/share/hamradio-files/cty.dat ] ||
        need hamradio-files "checking the delivered location file against its cty.dat"
fi
if [ "$mode" = checks ]; then
    has clang++ || need clang "the second compiler and the fuzzers"
    has clang-tidy || need clang-tidy "the static checks (clang-tidy)"
    has clang-format || need clang-format "the layout check (clang-format)"
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1 ||
        need libclang-rt-dev "the fuzzers (libFuzzer)"
fi
[ -n "$missing" ] || exit 0

if ! has apt-get; then
    echo "make $mode: not found here, please install:$why" >&2
    exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! has sudo; then
        echo "make $mode: missing, and no sudo to install it as root:$why" >&2
        echo "  as root: apt-get install$missing" >&2
        exit 1
    fi
    sudo=sudo
fi
echo "make $mode: installing with apt-get${sudo:+ (through sudo)}:$why"
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
