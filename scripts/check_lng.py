#!/usr/bin/env python3
"""Checks the interface language files and the text-number table.

Verifies resources/lang/english.lng and resources/lang/german.lng against the
rules of the language loader (so that no entry is silently skipped, cut short or
turned into a load error) and the conventions of this project:

- valid UTF-8 without byte-order mark, every line ended by CR LF;
- each line is empty, a ";" comment, or an entry "NNNN,text";
- no line starts with "[" (the loader stops reading there);
- entry lines are longer than 5 characters (shorter lines are skipped);
- the text is not empty, has no leading or trailing blanks, does not end in
  "..." (the loader strips it), holds no "&" (accelerators are assigned
  automatically and the English completion would read it as one) and no
  control characters;
- numbers lie in 1000-1199 or 2000-2599 and are strictly ascending;
- both files define the same numbers;
- docs/text-numbers.md lists exactly the numbers of english.lng.

Usage: check_lng.py [repository root]   (default: the folder above scripts/)
Exit status 0 when everything passes, 1 otherwise.
"""

import re
import sys
from pathlib import Path

LANG_FILES = ("resources/lang/english.lng", "resources/lang/german.lng")
TABLE_FILE = "docs/text-numbers.md"
ENTRY_RE = re.compile(r"^(\d{4}),(.*)$", re.DOTALL)
TABLE_ROW_RE = re.compile(r"^\|\s*(\d{4})\s*\|")


def number_in_range(n):
    return 1000 <= n <= 1199 or 2000 <= n <= 2599


def check_lng(path, errors):
    """Returns the list of numbers defined in the file (in file order)."""
    numbers = []

    def err(msg, line_no=None):
        where = f"{path}:{line_no}" if line_no is not None else str(path)
        errors.append(f"{where}: {msg}")

    try:
        raw = path.read_bytes()
    except OSError as e:
        err(f"cannot read ({e})")
        return numbers

    if raw.startswith(b"\xef\xbb\xbf"):
        err("starts with a UTF-8 byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        err(f"not valid UTF-8 ({e})")
        return numbers

    if not text:
        err("file is empty")
        return numbers
    if not text.endswith("\r\n"):
        err("last line is not ended by CR LF")

    # Split on CR LF only; any CR or LF left inside a line is a wrong line end.
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()

    previous = None
    for line_no, line in enumerate(lines, start=1):
        if "\r" in line or "\n" in line:
            err("line end other than CR LF", line_no)
            continue
        if line == "":
            continue
        if line.startswith(";"):
            if "rethinkhotkeys=0" in line.lower():
                err("comment contains the switch that turns automatic accelerators off", line_no)
            continue
        if line.startswith("["):
            err("line starts with '[' (the loader stops reading the table there)", line_no)
            continue
        if line.startswith("/"):
            err("line starts with '/' (the loader skips it as a comment); use ';' for comments", line_no)
            continue
        m = ENTRY_RE.match(line)
        if not m:
            err(f"neither empty, comment nor entry 'NNNN,text': {line[:60]!r}", line_no)
            continue
        if len(line) <= 5:
            err("entry line of 5 characters or fewer (the loader skips it)", line_no)
        number = int(m.group(1))
        value = m.group(2)
        numbers.append(number)

        if not number_in_range(number):
            err(f"number {number} outside 1000-1199 and 2000-2599", line_no)
        if previous is not None and number <= previous:
            what = "repeated" if number == previous else "not ascending"
            err(f"number {number} {what} (previous {previous})", line_no)
        previous = number

        if value.strip() == "":
            err(f"{number}: empty text", line_no)
            continue
        if value != value.strip():
            err(f"{number}: leading or trailing blanks (the loader trims them)", line_no)
        if value.rstrip().endswith("..."):
            err(f"{number}: text ends with '...' (the loader strips it)", line_no)
        if "&" in value:
            err(f"{number}: text contains '&'", line_no)
        if "rethinkhotkeys=0" in value.lower():
            err(f"{number}: text contains the accelerator switch", line_no)
        if any(ord(c) < 32 or ord(c) == 127 for c in value):
            err(f"{number}: text contains a control character", line_no)

    if len(numbers) <= 10:
        err(f"only {len(numbers)} entries (the loader refuses 10 or fewer)")
    return numbers


def table_numbers(path, errors):
    try:
        content = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        errors.append(f"{path}: cannot read ({e})")
        return []
    found = []
    for line in content.splitlines():
        m = TABLE_ROW_RE.match(line)
        if m:
            found.append(int(m.group(1)))
    if not found:
        errors.append(f"{path}: no table rows found")
    return found


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    errors = []

    defined = {}
    for rel in LANG_FILES:
        defined[rel] = check_lng(root / rel, errors)

    english, german = (set(defined[rel]) for rel in LANG_FILES)
    for n in sorted(english - german):
        errors.append(f"{LANG_FILES[1]}: number {n} missing (defined in english.lng)")
    for n in sorted(german - english):
        errors.append(f"{LANG_FILES[1]}: number {n} not defined in english.lng")

    documented = table_numbers(root / TABLE_FILE, errors)
    seen = set()
    for n in documented:
        if n in seen:
            errors.append(f"{TABLE_FILE}: number {n} listed twice")
        seen.add(n)
    for n in sorted(seen - english):
        errors.append(f"{TABLE_FILE}: number {n} is not in english.lng")
    for n in sorted(english - seen):
        errors.append(f"{TABLE_FILE}: number {n} of english.lng is not listed")

    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        print(f"check_lng: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print(f"check_lng: OK ({len(english)} numbers in both language files and in {TABLE_FILE})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
