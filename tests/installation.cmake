# Installs the build tree into a fresh prefix and checks that the desktop finds the program:
# the binary, a menu entry that starts it with its icon and a catalogue to open, the catalogue
# file type it claims, and its help document; and that the command-line program tlm-katalog
# stands beside it and runs. The desktop entry and the file type also pass the freedesktop
# tools: desktop-file-validate, and update-mime-database, after which a *.tmd file resolves to
# the catalogue type.
#   cmake -DBUILD=<build tree> -DPREFIX=<empty folder> -DTYPPRUEFER=<tests/mimetyp> -P installation.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE ergebnis OUTPUT_QUIET)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${ergebnis}")
endif()

function(muss_geben pfad)
    if(NOT EXISTS "${PREFIX}/${pfad}")
        message(FATAL_ERROR "not installed: ${pfad}")
    endif()
endfunction()

function(muss_enthalten pfad muster)
    file(STRINGS "${PREFIX}/${pfad}" zeilen REGEX "${muster}")
    if(NOT zeilen)
        message(FATAL_ERROR "${pfad} holds no line matching ${muster}")
    endif()
endfunction()

muss_geben(bin/tlm)
muss_geben(bin/tlm-katalog)
muss_geben(share/applications/talmiro.desktop)
muss_geben(share/mime/packages/talmiro-katalog.xml)
muss_geben(share/icons/hicolor/32x32/apps/talmiro.png)
muss_geben(share/talmiro/TLM-Hilfe.html)
muss_geben(share/man/de/man1/tlm.1)
muss_geben(share/man/de/man1/tlm-katalog.1)
muss_geben(share/bash-completion/completions/tlm-katalog)
muss_enthalten(share/bash-completion/completions/tlm-katalog "^complete -F _tlm_katalog tlm-katalog$")

set(eintrag share/applications/talmiro.desktop)
muss_enthalten(${eintrag} "^\\[Desktop Entry\\]$")
muss_enthalten(${eintrag} "^Type=Application$")
muss_enthalten(${eintrag} "^Exec=tlm %f$")
muss_enthalten(${eintrag} "^Icon=talmiro$")
muss_enthalten(${eintrag} "^Name=Talmiro \\(TLM\\)$")
muss_enthalten(${eintrag} "^Comment=Software-Katalog verwalten$")
muss_enthalten(${eintrag} "^MimeType=application/x-talmiro-katalog;$")

set(typ share/mime/packages/talmiro-katalog.xml)
muss_enthalten(${typ} "<mime-type type=\"application/x-talmiro-katalog\">")
muss_enthalten(${typ} "<glob pattern=\"\\*\\.tmd\"/>")

# The icons are PNGs of the size of their folder: width and height stand big-endian at bytes
# 16 to 23.
foreach(seite 32 64)
    set(symbol "share/icons/hicolor/${seite}x${seite}/apps/talmiro.png")
    muss_geben(${symbol})
    file(READ "${PREFIX}/${symbol}" kopf LIMIT 24 HEX)
    string(SUBSTRING "${kopf}" 32 16 masse)
    math(EXPR hex "${seite}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex}" 2 -1 hex)
    string(LENGTH "${hex}" laenge)
    math(EXPR fuellung "8 - ${laenge}")
    string(REPEAT "0" ${fuellung} null)
    if(NOT masse STREQUAL "${null}${hex}${null}${hex}")
        message(FATAL_ERROR "${symbol} is not ${seite} x ${seite}: ${masse}")
    endif()
endforeach()

# The freedesktop tools.
function(muss_gelingen beschreibung)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE ergebnis OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
    if(NOT ergebnis EQUAL 0 OR NOT ausgabe STREQUAL "")
        message(FATAL_ERROR "${beschreibung} failed (${ergebnis}): ${ausgabe}")
    endif()
endfunction()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)
muss_gelingen("desktop-file-validate" "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/${eintrag}")
# With the prefix in the search path, as it is once installed, it has no note to print.
muss_gelingen("update-mime-database" "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${PREFIX}/share"
              "${UPDATE_MIME_DATABASE}" "${PREFIX}/share/mime")
muss_geben(share/mime/application/x-talmiro-katalog.xml)

# Which type the desktop gives a catalogue, seen through the database update-mime-database
# wrote: a copy of it without the source XML, so that only the generated files can answer
# (Qt's MIME database reads mime.cache of each folder in XDG_DATA_DIRS).
if(NOT TYPPRUEFER)
    message(FATAL_ERROR "TYPPRUEFER not given")
endif()
set(probe "${PREFIX}/probe")
file(COPY "${PREFIX}/share/mime/" DESTINATION "${probe}/share/mime" PATTERN packages EXCLUDE)
# One record's worth of bytes: an empty file would be typed as empty by some desktops.
string(REPEAT "0" 423 satz)
file(WRITE "${probe}/katalog.tmd" "${satz}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${probe}/share" "XDG_DATA_HOME=${probe}/leer"
                        "${TYPPRUEFER}" "${probe}/katalog.tmd"
                RESULT_VARIABLE ergebnis OUTPUT_VARIABLE typ ERROR_VARIABLE fehler)
string(STRIP "${typ}" typ)
if(NOT ergebnis EQUAL 0 OR NOT typ STREQUAL "application/x-talmiro-katalog")
    message(FATAL_ERROR "a *.tmd file resolves to '${typ}' (${ergebnis}) ${fehler}")
endif()

# The installed tlm-katalog runs from its new place.
execute_process(COMMAND "${PREFIX}/bin/tlm-katalog" --version RESULT_VARIABLE ergebnis OUTPUT_VARIABLE version)
if(NOT ergebnis EQUAL 0 OR NOT version MATCHES "^tlm-katalog ")
    message(FATAL_ERROR "installed tlm-katalog does not run: ${ergebnis} ${version}")
endif()
