#!/usr/bin/env python3
"""Fails when an include of the program's sources points up the layers.

Usage: check_layers.py SOURCE_DIR

The layers, from the bottom: platform, tables, estimation, update, mainwindow, runs, qt, app. A
file may include the headers of its own layer and of the layers below it. Besides, the tables
and the date arithmetic know nothing of windows (no controls, colours, drawing or host), and
nothing below qt/ includes a Qt header, nor, but for the update fetch, libcurl's.
"""
import pathlib
import re
import sys

LAYERS = ["platform", "tables", "estimation", "update", "mainwindow", "runs", "qt", "app"]
WINDOW_HEADERS = {"platform/controls.h", "platform/colours.h", "platform/drawing_surface.h",
                  "platform/host.h", "platform/headless_host.h"}
WINDOW_FREE = {"tables", "estimation"}
CURL_ALLOWED = {"update/http_fetch.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def problems(root):
    found = []
    for rank, layer in enumerate(LAYERS):
        for path in sorted((root / layer).glob("*.[ch]*")):
            name = f"{layer}/{path.name}"
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, header = m.groups()
                where = f"{name}:{number}: includes {header}"
                if kind == '"':
                    top = header.split("/", 1)[0]
                    if top in LAYERS and LAYERS.index(top) > rank:
                        found.append(f"{where}, which lies above {layer}/")
                    if layer in WINDOW_FREE and header in WINDOW_HEADERS:
                        found.append(f"{where}: {layer}/ knows nothing of windows")
                elif rank < LAYERS.index("qt"):
                    if re.match(r"Q[A-Za-z]|qt", header):
                        found.append(f"{where}: no Qt below qt/")
                    if header.startswith("curl/") and name not in CURL_ALLOWED:
                        found.append(f"{where}: only the update fetch speaks to libcurl")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    missing = [layer for layer in LAYERS if not (root / layer).is_dir()]
    if missing:
        print("no such layer folder: " + ", ".join(missing))
        return 1
    found = problems(root)
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
