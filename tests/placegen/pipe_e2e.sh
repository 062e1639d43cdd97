#!/bin/sh
# End to end through pipes: the real placegen writes a location file from
# answers on its standard input, then the real hfp_mvx, also answering line by
# line, prints it with main-menu choice 16 into HFP_PRN.TXT.
# Usage: pipe_e2e.sh PLACEGEN HFP_MVX DATA_DIR
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
placegen=$(absolute "$1")
hfp_mvx=$(absolute "$2")
data=$(absolute "$3")

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$data/HFP_MVX.DEF" "$data/MVX_DISP.DEF" .

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prefix, latitude, longitude, country, continent, ITU zone, CQ zone per entry;
# a country with a comma needs quotes (the unquoted one is asked again); the
# empty prefix ends the file.
printf '%s\n' MY.DAT \
    W1 42.35 -71.05 '"Boston, MA"' NA 08 05 \
    HOME 42.35 71.05 'Northeast, USA' '"Northeast, USA"' NA 08 05 \
    ve3 43.65 79.38 Canada NA 04 05 \
    '' | "$placegen" >placegen.out 2>placegen.err || fail "placegen exit status $?"

printf '%s\r\n' \
    '"W1",42.35,-71.05,"Boston, MA","NA","08","05"' \
    '"HOME",42.35,71.05,"Northeast, USA","NA","08","05"' \
    '"ve3",43.65,79.38,"Canada","NA","04","05"' \
    '"EOF","0","0","END OF VEXO FILE","EOF","EOF","EOF"' >expected.dat
cmp -s MY.DAT expected.dat || fail "placegen wrote: $(cat -A MY.DAT)"
grep -q '^Redo from start$' placegen.out || fail "no Redo from start for the unquoted comma"

# Start-up: month and solar flux by ENTER, transmitter Northeast (USA) (18),
# receiver by ENTER; then choice 15 names the file, 16 prints the table, and
# 18 E leaves.
printf '%s\n' '' '' 18 '' 15 MY.DAT 16 18 E | "$hfp_mvx" >hfp_mvx.out 2>hfp_mvx.err ||
    fail "hfp_mvx exit status $? ($(cat hfp_mvx.err))"
[ -f HFP_PRN.TXT ] || fail "nothing printed; hfp_mvx said: $(tail -5 hfp_mvx.out)"

# One page: header, three rows, no form feed. The display copy of 42.35 is
# floored to 42.34; the entry at the transmitter's own position is nudged
# 0.1 degree west: 8 km, 5 mi, bearing 270.
printf '%s\r\n' \
    '   SKIPCAST DIST/BRNG TABLE FROM: Northeast (USA)  LAT:  42.34   LON:  71.05 ' \
    '' \
    'PREFIX       COUNTRY         LATITUDE  LONGITUDE BRNG  LBRNG DIST(MI)  DIST(KM)' >expected.prn
head -c "$(wc -c <expected.prn)" HFP_PRN.TXT | cmp -s - expected.prn ||
    fail "header: $(head -3 HFP_PRN.TXT | cat -A)"
[ "$(wc -l <HFP_PRN.TXT)" -eq 6 ] || fail "expected 6 printed lines: $(cat -A HFP_PRN.TXT)"
grep -q '^W1        Boston, MA            42\.35    -71\.05   ' HFP_PRN.TXT || fail "row W1"
cr=$(printf '\r')
grep -q "^HOME      Northeast, USA        42\.35     71\.05   270    90    5        8 $cr\$" \
    HFP_PRN.TXT || fail "row HOME: $(grep HOME HFP_PRN.TXT | cat -A)"
grep -q '^ve3       Canada                43\.65     79\.38   ' HFP_PRN.TXT || fail "row ve3"
if grep -q "$(printf '\f')" HFP_PRN.TXT; then fail "form feed on a one-page table"; fi
# The screen shows the same rows.
grep -q '^HOME      Northeast, USA        42\.35     71\.05   270    90    5        8 $' hfp_mvx.out ||
    fail "screen row HOME"
echo "placegen and hfp_mvx agree"
