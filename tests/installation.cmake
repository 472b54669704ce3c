# Installs the build tree into a fresh prefix and checks that the desktop finds the program:
# the binary, a menu entry that starts it with its icon, and the catalogue file type it claims;
# and that the command-line program tlm-katalog stands beside it and runs.
#   cmake -DBUILD=<build tree> -DPREFIX=<empty folder> -P installation.cmake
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

set(eintrag share/applications/talmiro.desktop)
muss_enthalten(${eintrag} "^\\[Desktop Entry\\]$")
muss_enthalten(${eintrag} "^Type=Application$")
muss_enthalten(${eintrag} "^Exec=tlm$")
muss_enthalten(${eintrag} "^Icon=talmiro$")
muss_enthalten(${eintrag} "^Name=Talmiro \\(TLM\\)$")
muss_enthalten(${eintrag} "^Comment=Software-Katalog verwalten$")
muss_enthalten(${eintrag} "^MimeType=application/x-talmiro-katalog;$")

set(typ share/mime/packages/talmiro-katalog.xml)
muss_enthalten(${typ} "<mime-type type=\"application/x-talmiro-katalog\">")
muss_enthalten(${typ} "<glob pattern=\"\\*\\.tmd\"/>")

# The icon is a 32 x 32 PNG: width and height stand big-endian at bytes 16 to 23.
file(READ "${PREFIX}/share/icons/hicolor/32x32/apps/talmiro.png" kopf LIMIT 24 HEX)
string(SUBSTRING "${kopf}" 32 16 masse)
if(NOT masse STREQUAL "0000002000000020")
    message(FATAL_ERROR "icon is not 32 x 32: ${masse}")
endif()

# The installed tlm-katalog runs from its new place.
execute_process(COMMAND "${PREFIX}/bin/tlm-katalog" --version RESULT_VARIABLE ergebnis OUTPUT_VARIABLE version)
if(NOT ergebnis EQUAL 0 OR NOT version MATCHES "^tlm-katalog ")
    message(FATAL_ERROR "installed tlm-katalog does not run: ${ergebnis} ${version}")
endif()
