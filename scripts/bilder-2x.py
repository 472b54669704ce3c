#!/usr/bin/env python3
"""Draws the 2x version (name@2x.png) of each small picture from its 1x pixels with Scale2x,
the pixel-art enlargement that keeps every edge sharp and rounds off stair steps, instead of
the soft blur of an ordinary upscale. Pictures made of several images side by side (given as
name=width) are enlarged image by image. Needs ImageMagick's convert; the resulting PNGs are
committed, so building Talmiro needs neither.

    scripts/bilder-2x.py ui/bilder/neu.png ui/bilder/speichernunter.png=16 ...
"""
import subprocess
import sys


def lesen(pfad):
    roh = subprocess.run(["convert", pfad, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    masse = subprocess.run(["identify", "-format", "%w %h", pfad], check=True, capture_output=True).stdout.split()
    breite, hoehe = int(masse[0]), int(masse[1])
    pixel = [roh[i:i + 4] for i in range(0, len(roh), 4)]
    return breite, hoehe, [pixel[y * breite:(y + 1) * breite] for y in range(hoehe)]


def scale2x(zeilen, x0, x1):
    """One image of the picture: columns x0 to x1 - 1, neighbours clamped to its edges."""
    hoehe = len(zeilen)
    aus = [[None] * (2 * (x1 - x0)) for _ in range(2 * hoehe)]
    for y in range(hoehe):
        for x in range(x0, x1):
            p = zeilen[y][x]
            a = zeilen[max(y - 1, 0)][x]          # above
            d = zeilen[min(y + 1, hoehe - 1)][x]  # below
            c = zeilen[y][max(x - 1, x0)]         # left
            b = zeilen[y][min(x + 1, x1 - 1)]     # right
            e0 = a if c == a and c != d and a != b else p
            e1 = b if a == b and a != c and b != d else p
            e2 = c if d == c and d != b and c != a else p
            e3 = d if b == d and b != a and d != c else p
            ox, oy = 2 * (x - x0), 2 * y
            aus[oy][ox], aus[oy][ox + 1], aus[oy + 1][ox], aus[oy + 1][ox + 1] = e0, e1, e2, e3
    return aus


def schreiben(pfad, zeilen):
    breite, hoehe = len(zeilen[0]), len(zeilen)
    roh = b"".join(b"".join(z) for z in zeilen)
    subprocess.run(["convert", "-size", f"{breite}x{hoehe}", "-depth", "8", "rgba:-", "-strip", pfad],
                   input=roh, check=True)


def main(argumente):
    for angabe in argumente:
        pfad, _, teil = angabe.partition("=")
        breite, hoehe, zeilen = lesen(pfad)
        teilbreite = int(teil) if teil else breite
        gross = [[] for _ in range(2 * hoehe)]
        for x0 in range(0, breite, teilbreite):
            stueck = scale2x(zeilen, x0, x0 + teilbreite)
            for y, zeile in enumerate(stueck):
                gross[y].extend(zeile)
        ziel = pfad[:-len(".png")] + "@2x.png"
        schreiben(ziel, gross)
        print(ziel)


if __name__ == "__main__":
    main(sys.argv[1:])
