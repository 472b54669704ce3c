#!/usr/bin/env bash
# Takes the screenshot the software centres show (app/bildschirmfoto/hauptfenster.png, named in
# the metainfo): the real window of build/app/tlm on a virtual X display, with a small catalogue
# made by build/cli/tlm-katalog from the rows below, a category chosen. Needs a build (cmake
# --build build) and xvfb, xauth, x11-utils, xdotool and ImageMagick.
#   scripts/bildschirmfoto.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ziel=app/bildschirmfoto/hauptfenster.png
# The status bar shows the catalogue's path: a short one, made for this run only.
arbeit=/tmp/Kataloge
[ ! -e "$arbeit" ] || { echo "$arbeit is in the way" >&2; exit 1; }
mkdir "$arbeit"
trap 'rm -rf "$arbeit"' EXIT

printf '%s\r\n' \
  'Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum' \
  'Büro;LibreOffice Writer;Textverarbeitung;Linux, Windows, macOS;7.4;libreoffice.org;0,00;02.03.2026' \
  'Büro;LibreOffice Calc;Tabellenkalkulation;Linux, Windows, macOS;7.4;libreoffice.org;0,00;02.03.2026' \
  'Büro;Gnumeric;Tabellenkalkulation;Linux;1.12;gnome.org;0,00;14.01.2026' \
  'Grafik;GIMP;Bildbearbeitung mit Ebenen und Masken;Linux, Windows, macOS;2.10;gimp.org;0,00;21.11.2025' \
  'Grafik;Inkscape;Vektorgrafik im SVG-Format;Linux, Windows, macOS;1.2;inkscape.org;0,00;05.02.2026' \
  'Internet;Firefox;Webbrowser;Linux, Windows, macOS;115 ESR;mozilla.org;0,00;30.01.2026' \
  'Internet;Thunderbird;E-Mail und Kalender;Linux, Windows, macOS;115;thunderbird.net;0,00;30.01.2026' \
  'Entwicklung;Qt Creator;Entwicklungsumgebung für C++ und Qt;Linux, Windows, macOS;9.0;qt.io;0,00;12.12.2025' \
  'Entwicklung;CMake;Bausystem;Linux, Windows, macOS;3.25;cmake.org;0,00;12.12.2025' \
  'Spiele;SuperTuxKart;Rennspiel;Linux, Windows, macOS;1.4;supertuxkart.net;0,00;24.12.2025' \
  > "$arbeit/programme.csv"
build/cli/tlm-katalog import "$arbeit/Software.tmd" "$arbeit/programme.csv" --neu >/dev/null

# One script inside the display: start the window, wait until it is mapped, choose the first
# program, then take the window alone.
cat > "$arbeit/foto.sh" <<'EOF'
set -euo pipefail
programme=$PWD/build/app/tlm
cd "$1"
QT_QPA_PLATFORM=xcb "$programme" Software.tmd &
programm=$!
fenster=$(xdotool search --sync --onlyvisible --class tlm | head -n 1)
sleep 2
xdotool key --window "$fenster" Down
sleep 1
import -window "$fenster" foto.png
kill "$programm"
EOF
HOME="$arbeit" LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" bash "$arbeit/foto.sh" "$arbeit"
mkdir -p "$(dirname "$ziel")"
convert "$arbeit/foto.png" -strip -define png:exclude-chunks=date,time "$ziel"
identify "$ziel"
