#!/usr/bin/env python3
"""Keeps docs/status-codes.md in step with the two headers of status codes: checks that its table is the one that the
headers give, or with --write makes it so."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HEADERS = [ROOT / "platform/base/include/qzplatform/codes.h", ROOT / "include/qzorvex/gx/codes.h"]
DOC = ROOT / "docs/status-codes.md"
BEGIN, END = "<!-- the table: tests/library/statusCodes.py --write -->", "<!-- end of the table -->"
ENTRY = re.compile(r"^\s*(k(?:Error|Warning)\w+)\s*=\s*(-?\d+),?\s*/\*\s*(.*?)\s*\*/", re.M)


def table():
    codes = [m for header in HEADERS for m in ENTRY.findall(header.read_text(encoding="utf-8"))]
    # Errors first, each kind by its size; the names of one number in the order of their names.
    codes.sort(key=lambda c: (int(c[1]) > 0, abs(int(c[1])), c[0]))
    rows = ["| code | name | means |", "|---:|---|---|"]
    rows += [f"| {number} | `{name}` | {meaning} |" for name, number, meaning in codes]
    return "\n".join(rows)


def main(argv):
    text = DOC.read_text(encoding="utf-8")
    start, stop = text.index(BEGIN) + len(BEGIN), text.index(END)
    wanted = text[:start] + "\n" + table() + "\n" + text[stop:]
    if "--write" in argv:
        DOC.write_text(wanted, encoding="utf-8")
        return 0
    if wanted != text:
        print(f"{DOC} does not list the codes of the headers; run {Path(__file__).name} --write")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
