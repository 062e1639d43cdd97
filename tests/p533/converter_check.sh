#!/bin/sh
# Runs tools/ionos/convert_coefficients.py on ROOT/../shared/ionos into WORK
# and compares every file with ROOT/data/p533; exits 77 (skipped) where the
# ITU's originals are absent.
root=$1
work=$2
source="$root/../shared/ionos"
if [ ! -f "$source/SHA256SUMS" ]; then
  echo "the ITU's original coefficient files are absent: skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work" || exit 1
python3 "$root/tools/ionos/convert_coefficients.py" "$source" "$work" || exit 1
made=$(cd "$work" && ls | sort)
shipped=$(cd "$root/data/p533" && ls | grep -v '^NOTICE$' | sort)
if [ "$made" != "$shipped" ]; then
  echo "the converter writes: $made; data/p533 holds: $shipped"
  exit 1
fi
for f in $made; do
  cmp "$work/$f" "$root/data/p533/$f" || exit 1
done
