#!/usr/bin/env python3
"""Paints the promotion pictures of the sample folder: one 600 x 300 PNG per made-up app.

Only the standard library is used (zlib and struct write the PNG). Run it from anywhere; it writes
next to the list in site/zuvizovevirare/. The pictures are committed, so the game and its tests never
need this script; it is here to make them again or to make new ones.
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 600, 300
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "site", "zuvizovevirare")

# 5 x 7 capitals, one string of five '#'/'.' per row.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Canvas:
    def __init__(self, top, bottom):
        self.px = []
        for y in range(HEIGHT):
            t = y / (HEIGHT - 1)
            row = [tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))] * WIDTH
            self.px.append(list(row))

    def blend(self, x, y, colour, alpha):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT and alpha > 0:
            old = self.px[y][x]
            self.px[y][x] = tuple(round(o + (c - o) * min(alpha, 1.0)) for o, c in zip(old, colour))

    def disc(self, cx, cy, r, colour, alpha=1.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, r - d + 0.5)))

    def ring(self, cx, cy, rx, ry, width, colour, alpha=1.0):
        for y in range(int(cy - ry - width - 1), int(cy + ry + width + 2)):
            for x in range(int(cx - rx - width - 1), int(cx + rx + width + 2)):
                nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = abs(math.hypot(nx, ny) - 1.0) * min(rx, ry)
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, width / 2 - d + 0.5)))

    def polygon(self, points, colour, alpha=1.0):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.blend(x, y, colour, alpha)

    def text(self, words, cx, cy, scale, colour):
        width = len(words) * 6 * scale - scale
        x0, y0 = int(cx - width / 2), int(cy - 7 * scale / 2)
        for i, ch in enumerate(words):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit != "#":
                        continue
                    for dy in range(scale):
                        for dx in range(scale):
                            x, y = x0 + i * 6 * scale + col * scale + dx, y0 + row * scale + dy
                            self.blend(x + 3, y + 4, (20, 24, 48), 0.35)  # drop shadow
                            self.blend(x, y, colour, 1.0)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


def paper_kite():
    c = Canvas((110, 180, 250), (200, 230, 255))
    for cx, cy, r in ((470, 70, 34), (505, 80, 26), (440, 82, 24)):
        c.disc(cx, cy, r, (255, 255, 255), 0.9)
    kite = [(150, 40), (210, 110), (150, 200), (90, 110)]
    c.polygon(kite, (250, 90, 100))
    c.polygon([(150, 40), (210, 110), (150, 110)], (255, 160, 80))
    for i in range(24):
        t = i / 23
        c.disc(150 + 40 * math.sin(t * 7), 200 + t * 90, 4, (255, 240, 120))
    c.text("PAPER KITE", 405, 235, 6, (250, 90, 100))
    return c


def orbit_dash():
    c = Canvas((22, 20, 60), (70, 40, 120))
    for i in range(70):
        x, y = (i * 97) % WIDTH, (i * 53 + i * i) % HEIGHT
        c.disc(x, y, 1.4, (255, 255, 255), 0.8)
    c.disc(150, 140, 62, (255, 170, 60))
    c.disc(132, 120, 22, (255, 210, 130), 0.7)
    c.ring(150, 140, 105, 34, 7, (140, 220, 255))
    c.disc(248, 126, 13, (140, 255, 190))
    c.text("ORBIT DASH", 405, 235, 6, (255, 230, 120))
    return c


def pond_hop():
    c = Canvas((120, 210, 200), (40, 140, 150))
    for cx, cy, r in ((110, 200, 48), (310, 80, 30), (500, 100, 36)):
        c.disc(cx, cy, r, (70, 170, 80))
        c.polygon([(cx, cy), (cx + r + 2, cy - 10), (cx + r + 2, cy + 10)], (40, 140, 150))
    c.disc(120, 150, 40, (120, 210, 90))
    c.disc(100, 118, 14, (255, 255, 255))
    c.disc(140, 118, 14, (255, 255, 255))
    c.disc(102, 118, 6, (30, 40, 40))
    c.disc(142, 118, 6, (30, 40, 40))
    c.text("POND HOP", 410, 235, 7, (255, 255, 255))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, paint in (("paperkite", paper_kite), ("orbitdash", orbit_dash), ("pondhop", pond_hop)):
        paint().png(os.path.join(OUT, name + ".png"))
        print("wrote", os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
