#!/usr/bin/python3
"""The page's two fonts cut down to the characters the game can draw: every character written in
the game's sources (raw or as a \\u escape), Latin-1 whole (names and texts that come from outside:
players' names, the promotion's app names) and the common punctuation. The rest of DejaVu Sans is
most of its size and never shown.

    web/subset_fonts.py --sources DIR... --font IN OUT [--font IN OUT] [--list FILE]

Needs fontTools (Debian: python3-fonttools).
"""
import argparse
import os
import re
import sys

from fontTools import subset

# What a text from outside may hold: printable ASCII, Latin-1, and typographic punctuation
# (dashes, quotes, ellipsis, bullets), the euro and the trade marks.
OUTSIDE_TEXT = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + list(range(0x2010, 0x2028))
    + list(range(0x2030, 0x203B))
    + [0x20AC, 0x2122, 0xFFFD]
)
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")
SOURCE_SUFFIXES = (".cpp", ".h", ".txt", ".tag")


def characters_in_sources(dirs):
    found = set()
    for top in dirs:
        for folder, _, files in os.walk(top):
            for name in files:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                found.update(ord(c) for c in text if ord(c) > 0x7E)
                for short, long in ESCAPE.findall(text):
                    found.add(int(short or long, 16))
    # Control characters and the replacement of undecodable bytes are nothing to draw.
    return {c for c in found if c >= 0xA0 and not 0xD800 <= c <= 0xDFFF}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--font", nargs=2, action="append", required=True, metavar=("IN", "OUT"))
    parser.add_argument("--list", help="write the kept code points here, one per line")
    options = parser.parse_args()

    wanted = sorted(set(OUTSIDE_TEXT) | characters_in_sources(options.sources))
    for source, target in options.font:
        subsetter_options = subset.Options()
        # The glyphs keep their hinting and kerning: text looks as it does on the desktop.
        subsetter_options.layout_features = ["kern"]
        subsetter_options.legacy_kern = True
        subsetter_options.name_IDs = ["*"]
        subsetter_options.notdef_outline = True
        font = subset.load_font(source, subsetter_options)
        missing = [c for c in wanted if c not in font.getBestCmap() and c > 0xFF]
        subsetter = subset.Subsetter(subsetter_options)
        subsetter.populate(unicodes=wanted)
        subsetter.subset(font)
        os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
        subset.save_font(font, target + ".tmp", subsetter_options)
        os.replace(target + ".tmp", target)
        if missing:
            print("subset_fonts: %s has no glyph for %s" % (os.path.basename(source),
                  " ".join("U+%04X" % c for c in missing)), file=sys.stderr)
    if options.list:
        with open(options.list, "w") as f:
            f.writelines("U+%04X\n" % c for c in wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
