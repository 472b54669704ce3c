#!/usr/bin/env python3
"""Draws the desktop's icons from the program's own picture, ui/bilder/programm@2x.png (the
64-pixel Scale2x version of the window icon), so that the menu, the software centre and the
file manager show the same emblem as the window:

  app/symbole/programm.svg      the program: every pixel of the picture as a square
  app/symbole/katalog.svg       a catalogue file (*.tmd): a sheet of paper with the picture's
                                shield on it
  app/symbole/<name>-<n>.png    both at 16, 22, 24, 32, 48, 64, 128 and 256 pixels

The vector files are the pixels themselves, one path per colour over a silhouette in black, so
that a desktop scaling them to an odd size shows no seams between the colours. The PNGs are
drawn from the SVGs with rsvg-convert. Needs ImageMagick's convert and rsvg-convert
(librsvg2-bin); the results are committed, so building Talmiro needs neither.

    scripts/symbole.py
"""
import os
import subprocess
import sys

GROESSEN = [16, 22, 24, 32, 48, 64, 128, 256]
WURZEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ZIEL = os.path.join(WURZEL, "app", "symbole")


def lesen(pfad):
    """The picture as rows of (r, g, b, a) tuples."""
    roh = subprocess.run(["convert", pfad, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    masse = subprocess.run(["identify", "-format", "%w %h", pfad], check=True, capture_output=True).stdout.split()
    breite, hoehe = int(masse[0]), int(masse[1])
    pixel = [tuple(roh[i:i + 4]) for i in range(0, len(roh), 4)]
    return [pixel[y * breite:(y + 1) * breite] for y in range(hoehe)]


LEER = (0, 0, 0, 0)
SCHWARZ = (0, 0, 0, 255)
WEISS = (255, 255, 255, 255)
HELLGRAU = (192, 192, 192, 255)
GRAU = (128, 128, 128, 255)


def blatt(bild):
    """A sheet of paper with a folded corner, on the same 64 grid, with three lines of grey
    text and the picture's shield (its lower half) below them."""
    n = 64
    links, rechts, oben, unten, ecke = 10, 53, 1, 62, 12
    zeilen = [[LEER] * n for _ in range(n)]
    for y in range(oben, unten + 1):
        for x in range(links, rechts + 1):
            # Cut off the corner along the diagonal: the folded part is drawn separately.
            if x - (rechts - ecke) > y - oben:
                continue
            rand = x in (links, rechts) or y in (oben, unten) or x - (rechts - ecke) == y - oben
            zeilen[y][x] = SCHWARZ if rand else WEISS
    # The fold: a grey triangle under the cut.
    for y in range(oben, oben + ecke + 1):
        for x in range(rechts - ecke, rechts + 1):
            if x - (rechts - ecke) <= y - oben:
                rand = x == rechts - ecke or y == oben + ecke
                if x - (rechts - ecke) == y - oben:
                    rand = True
                zeilen[y][x] = SCHWARZ if rand else HELLGRAU
    for y, ende in ((8, 36), (14, 44), (20, 40)):
        for dy in (0, 1):
            for x in range(16, ende):
                zeilen[y + dy][x] = GRAU
    # The shield, rows 34 to 63 of the program's picture, moved up to sit on the sheet.
    schild_oben, verschiebung = 34, 4
    for y in range(schild_oben, n):
        for x in range(n):
            if bild[y][x][3] != 0:
                ziel = y - verschiebung
                if ziel <= unten - 1:
                    zeilen[ziel][x] = bild[y][x]
    return zeilen


def svg(zeilen, titel):
    """One path per colour, each a union of the runs of that colour in a row, over the
    silhouette of the whole picture in black."""
    hoehe, breite = len(zeilen), len(zeilen[0])
    pfade = {}
    for y in range(hoehe):
        x = 0
        while x < breite:
            farbe = zeilen[y][x]
            lauf = x
            while lauf < breite and zeilen[y][lauf] == farbe:
                lauf += 1
            if farbe[3] != 0:
                pfade.setdefault(farbe, []).append(f"M{x} {y}h{lauf - x}v1h-{lauf - x}z")
                pfade.setdefault("umriss", []).append(f"M{x} {y}h{lauf - x}v1h-{lauf - x}z")
            x = lauf
    teile = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{breite}" height="{hoehe}" '
             f'viewBox="0 0 {breite} {hoehe}">',
             f"<title>{titel}</title>",
             f'<path fill="#000000" d="{"".join(pfade.pop("umriss"))}"/>']
    for farbe in sorted(pfade):
        r, g, b, a = farbe
        deckung = "" if a == 255 else f' fill-opacity="{a / 255:.3f}"'
        teile.append(f'<path fill="#{r:02x}{g:02x}{b:02x}"{deckung} d="{"".join(pfade[farbe])}"/>')
    teile.append("</svg>")
    return "\n".join(teile) + "\n"


def main():
    bild = lesen(os.path.join(WURZEL, "ui", "bilder", "programm@2x.png"))
    if len(bild) != 64 or len(bild[0]) != 64:
        sys.exit("programm@2x.png is not 64 x 64")
    os.makedirs(ZIEL, exist_ok=True)
    for name, zeilen, titel in (("programm", bild, "Talmiro"), ("katalog", blatt(bild), "Talmiro-Katalog")):
        vektor = os.path.join(ZIEL, name + ".svg")
        with open(vektor, "w", encoding="utf-8") as datei:
            datei.write(svg(zeilen, titel))
        for seite in GROESSEN:
            roh = subprocess.run(["rsvg-convert", "-w", str(seite), "-h", str(seite), vektor],
                                 check=True, capture_output=True).stdout
            # Without the time and the tool's text chunks, so that a second run gives the same bytes.
            subprocess.run(["convert", "png:-", "-strip", "-define", "png:exclude-chunks=date,time",
                            f"PNG32:{os.path.join(ZIEL, f'{name}-{seite}.png')}"], input=roh, check=True)


if __name__ == "__main__":
    main()
