#!/usr/bin/env python3
"""Convert the ITU's twelve monthly coefficient files into data/p533/.

Usage: convert_coefficients.py SOURCE_DIR OUT_DIR

SOURCE_DIR holds COEFF01W.txt .. COEFF12W.txt and their SHA256SUMS; each file
is checked against its sum before it is read. OUT_DIR receives month01.txt ..
month12.txt (only the blocks the model uses) and SHA256SUMS of them.

Output form, one block after another:
    name d1 d2 ...          the block's Fortran dimensions
    numbers, eight a line   first index fastest, as the source stores them
Numbers are written as the shortest text that reads back to the same double
as the source's E15.8 field, so nothing is lost.
"""
import hashlib
import os
import re
import sys

KEPT = ["if2", "xf2", "ifm3", "xfm3", "fakp", "fakabp", "dud", "fam", "f2d"]
HEADER = re.compile(r"^([a-z0-9]+)\(([0-9,]+)\)$")


def fail(message):
    sys.stderr.write("convert_coefficients: " + message + "\n")
    sys.exit(2)


def read_sums(path):
    sums = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                sums[parts[1]] = parts[0]
    return sums


def parse_blocks(text, name):
    lines = text.replace("\x1a", "").split("\n")
    if not lines[0].startswith("month ="):
        fail(name + ": first line is not the month line")
    blocks = {}
    current = None
    for line in lines[1:]:
        line = line.strip()
        if not line:
            continue
        m = HEADER.match(line)
        if m:
            dims = [int(d) for d in m.group(2).split(",")]
            current = (m.group(1), dims, [])
            blocks[current[0]] = current
            continue
        if current is None:
            fail(name + ": numbers before the first block")
        current[2].extend(line.split())
    for block, dims, values in blocks.values():
        want = 1
        for d in dims:
            want *= d
        if len(values) != want:
            fail("%s: block %s holds %d numbers, not %d" % (name, block, len(values), want))
    return blocks


def number_text(field):
    value = float(field)
    if value == int(value) and abs(value) < 1e9:
        return str(int(value))
    return repr(value)


def main():
    if len(sys.argv) != 3:
        fail("usage: convert_coefficients.py SOURCE_DIR OUT_DIR")
    source, out = sys.argv[1], sys.argv[2]
    sums = read_sums(os.path.join(source, "SHA256SUMS"))
    written = []
    for month in range(1, 13):
        name = "COEFF%02dW.txt" % month
        with open(os.path.join(source, name), "rb") as f:
            raw = f.read()
        if hashlib.sha256(raw).hexdigest() != sums.get(name):
            fail(name + ": checksum differs from SHA256SUMS")
        blocks = parse_blocks(raw.decode("ascii"), name)
        lines = []
        for block in KEPT:
            if block not in blocks:
                fail(name + ": no block " + block)
            _, dims, values = blocks[block]
            lines.append(" ".join([block] + [str(d) for d in dims]))
            texts = [number_text(v) for v in values]
            for i in range(0, len(texts), 8):
                lines.append(" ".join(texts[i:i + 8]))
        out_name = "month%02d.txt" % month
        data = ("\n".join(lines) + "\n").encode("ascii")
        with open(os.path.join(out, out_name), "wb") as f:
            f.write(data)
        written.append((hashlib.sha256(data).hexdigest(), out_name))
    with open(os.path.join(out, "SHA256SUMS"), "w", encoding="ascii") as f:
        for digest, out_name in written:
            f.write("%s  %s\n" % (digest, out_name))


if __name__ == "__main__":
    main()
