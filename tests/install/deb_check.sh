#!/bin/sh
# make deb's package: built with CPack from the build tree, its contents
# listed, installed with dpkg into a scratch root, and its programs run there.
# Exits 77 (skipped) where the Debian tools are missing.
# Usage: deb_check.sh BUILD_DIR CPACK
set -eu
build=$(cd "$1" && pwd)
cpack=$2
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(tail -5 "$scratch/cpack.log")"
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$scratch/out/skipcast-mvx_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$scratch/out")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$scratch/contents"
for f in usr/bin/hfp_mvx usr/bin/hfp_predict usr/bin/placegen usr/bin/ctyimport \
    usr/share/skipcast-mvx/HFP_MVX.DEF usr/share/skipcast-mvx/MVX_DISP.DEF \
    usr/share/skipcast-mvx/HFP_CTY.DAT usr/share/man/man1/hfp_mvx.1 usr/share/man/man1/hfp_predict.1 \
    usr/share/man/man1/placegen.1 usr/share/man/man1/ctyimport.1 \
    usr/share/doc/skipcast-mvx/README.md usr/share/doc/skipcast-mvx/country-data-licence.txt \
    usr/share/doc/skipcast-mvx/land-data-licence.txt; do
    grep -qx "$f" "$scratch/contents" || fail "$f missing from the package"
done
dpkg-deb -f "$deb" Package Version Architecture Depends >"$scratch/fields"
grep -qx "Package: skipcast-mvx" "$scratch/fields" || fail "$(cat "$scratch/fields")"
grep -q "^Depends: .*libstdc++" "$scratch/fields" || fail "no library dependencies: $(cat "$scratch/fields")"

# dpkg -i into an empty root: its database knows no libraries, so the
# dependencies are taken as given.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
not_root=""
[ "$(id -u)" -eq 0 ] || not_root="--force-not-root"
dpkg --root="$root" --force-depends $not_root --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
    fail "dpkg -i: $(cat "$scratch/dpkg.log")"
dpkg --root="$root" -s skipcast-mvx 2>/dev/null | grep -q "^Status: install ok installed" ||
    fail "not installed: $(cat "$scratch/dpkg.log")"
out=$("$root/usr/bin/hfp_mvx" --version) || fail "hfp_mvx --version status $?"
[ "$out" = "hfp_mvx (SKIPCAST MVX) $version" ] || fail "hfp_mvx --version said: $out"
mkdir "$scratch/work"
cd "$scratch/work"
share=$(cd "$root/usr/share/skipcast-mvx" && pwd -P)
out=$("$root/usr/bin/hfp_mvx" --init) || fail "hfp_mvx --init status $?"
[ "$out" = "hfp_mvx: copied HFP_MVX.DEF, MVX_DISP.DEF, HFP_CTY.DAT from $share" ] ||
    fail "hfp_mvx --init said: $out"
status=0
printf '\n\n\n\n18\nE\n' | "$root/usr/bin/hfp_mvx" >run.out 2>&1 || status=$?
[ "$status" -eq 0 ] && ! grep -q ERROR run.out || fail "hfp_mvx from the package: status $status"
echo "package $(basename "$deb"): OK"
