#!/usr/bin/env python3
"""Reads the first sheet of an .xlsx workbook with nothing but the standard library and prints
its cells as JSON: {"fixiert": rows frozen at the top, "zellen": {"B2": [kind, value, format]}}.
Kind is "text" or "zahl"; a text is decoded as the format prescribes (_xHHHH_ stands for the
character HHHH); format is the number format of a number cell."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def entschluesseln(text):
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def text_von(element):
    return entschluesseln("".join(t.text or "" for t in element.iter("{%s}t" % NS["m"])))


def formate(mappe):
    wurzel = ET.fromstring(mappe.read("xl/styles.xml"))
    eigene = {f.get("numFmtId"): f.get("formatCode") for f in wurzel.iterfind("m:numFmts/m:numFmt", NS)}
    return [eigene.get(xf.get("numFmtId"), xf.get("numFmtId")) for xf in wurzel.iterfind("m:cellXfs/m:xf", NS)]


def main(pfad):
    with zipfile.ZipFile(pfad) as mappe:
        geteilt = []
        if "xl/sharedStrings.xml" in mappe.namelist():
            geteilt = [text_von(si) for si in ET.fromstring(mappe.read("xl/sharedStrings.xml"))]
        stile = formate(mappe)
        blatt = ET.fromstring(mappe.read("xl/worksheets/sheet1.xml"))
    fixiert = 0
    for pane in blatt.iterfind("m:sheetViews/m:sheetView/m:pane", NS):
        if pane.get("state") == "frozen":
            fixiert = int(float(pane.get("ySplit", "0")))
    zellen = {}
    for c in blatt.iterfind("m:sheetData/m:row/m:c", NS):
        art = c.get("t", "n")
        if art == "inlineStr":
            zellen[c.get("r")] = ["text", text_von(c.find("m:is", NS)), None]
        elif art == "s":
            zellen[c.get("r")] = ["text", geteilt[int(c.find("m:v", NS).text)], None]
        elif art == "str":
            zellen[c.get("r")] = ["text", c.find("m:v", NS).text, None]
        else:
            zellen[c.get("r")] = ["zahl", float(c.find("m:v", NS).text), stile[int(c.get("s", "0"))]]
    json.dump({"fixiert": fixiert, "zellen": zellen}, sys.stdout)


main(sys.argv[1])
