# The suite built on Debian as 64-bit Windows programs (scripts/windows.sh).
#
# The Windows Qt is a static one for MinGW-w64 without Qt Svg; the PostgreSQL
# client library comes prebuilt for Windows. What differs from the Linux build
# is said here once:
#   TAVO_DESSINS_HOTE   the Linux build's tavo-dessins: it turns the drawings
#                       into pictures at build time (it needs Qt Svg)
#   TAVO_LIBPQ_DIR      the unpacked PostgreSQL client library for Windows
#   TAVO_SIMPLEINI_H    Debian's header-only SimpleIni.h
# Each program and test links the platform plugins it may need (a static Qt
# links only the windows one by default): offscreen for the command lines and
# the tests, which would otherwise exit silently, SQLite for the catalogue,
# JPEG for the result pictures.

set(TAVO_DESSINS_HOTE "${CMAKE_SOURCE_DIR}/build/outils-build/tavo-dessins" CACHE FILEPATH
    "The Linux build's tavo-dessins (drawings to pictures at build time)")
set(TAVO_LIBPQ_DIR "" CACHE PATH "The PostgreSQL client library built for Windows (bin, include, lib)")
set(TAVO_SIMPLEINI_H "/usr/include/SimpleIni.h" CACHE FILEPATH "Debian's SimpleIni.h (libsimpleini-dev)")

set(TAVO_DESSINS "${TAVO_DESSINS_HOTE}")

# The client library: found where it was unpacked, not among the cross
# toolchain's own folders.
if(NOT EXISTS "${TAVO_LIBPQ_DIR}/include/libpq-fe.h")
  message(FATAL_ERROR "TAVO_LIBPQ_DIR : « ${TAVO_LIBPQ_DIR} » ne contient pas include/libpq-fe.h")
endif()
set(PostgreSQL_INCLUDE_DIR "${TAVO_LIBPQ_DIR}/include" CACHE PATH "" FORCE)
set(PostgreSQL_TYPE_INCLUDE_DIR "${TAVO_LIBPQ_DIR}/include/postgresql/server" CACHE PATH "" FORCE)
set(PostgreSQL_LIBRARY "${TAVO_LIBPQ_DIR}/lib/libpq.a" CACHE FILEPATH "" FORCE)
# The DLLs that stand beside the programs (the installer ships them too).
file(GLOB TAVO_DLL_WINDOWS "${TAVO_LIBPQ_DIR}/bin/*.dll")
file(COPY ${TAVO_DLL_WINDOWS} DESTINATION ${CMAKE_BINARY_DIR}/bin)
file(COPY ${TAVO_DLL_WINDOWS} DESTINATION ${CMAKE_BINARY_DIR}/tests)

# SimpleIni.h alone, in a folder of its own: /usr/include would bring the
# Linux C library's headers in front of MinGW's.
file(COPY "${TAVO_SIMPLEINI_H}" DESTINATION ${CMAKE_BINARY_DIR}/simpleini)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/simpleini)

function(tavo_plugins_windows target)
  qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin Qt6::QSQLiteDriverPlugin Qt6::QJpegPlugin)
endfunction()

# The tests that run under Wine: the engines, the studies and the command lines
# (the windows' tests and the catalogue's server belong to the Linux build).
set(TAVO_ESSAIS_WINDOWS "^(common_(formatage_fr|formatage_c|reglages|plateforme)|[a-z]+_(calcul|etude|lignecommande))_test$"
    CACHE STRING "Tests of the Windows build run under Wine (regular expression)")

# Once every folder is known: `tavo_windows` builds what the installer ships
# (programs, pictures, help), `tavo_windows_essais` the tests run under Wine,
# and the installer's Start-menu entries follow the programs built.
function(tavo_windows_final)
  get_property(programmes GLOBAL PROPERTY TAVO_PROGRAMMES)
  get_property(images GLOBAL PROPERTY TAVO_IMAGES)
  add_custom_target(tavo_windows DEPENDS ${programmes} ${images} tavo_aide)
  get_property(essais GLOBAL PROPERTY TAVO_TESTS_ENREGISTRES)
  list(FILTER essais INCLUDE REGEX "${TAVO_ESSAIS_WINDOWS}")
  add_custom_target(tavo_windows_essais DEPENDS ${essais})
  set(nsh "")
  foreach(entree IN LISTS OUTILS_ENTREES_BUREAU)
    string(REPLACE "|" ";" champs "${entree}")
    list(GET champs 0 programme)
    list(GET champs 1 nom)
    list(GET champs 2 commentaire)
    # Windows drops a name's final dots ("Les outils T.A.V.O.")
    string(REGEX REPLACE "\\.+$" "" nom "${nom}")
    if(programme IN_LIST programmes)
      string(APPEND nsh "!insertmacro Raccourci \"${programme}\" \"${nom}\" \"${commentaire}\"\n")
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/installeur/raccourcis.nsh "${nsh}")
  string(REPLACE ";" " " liste "${programmes}")
  file(WRITE ${CMAKE_BINARY_DIR}/installeur/programmes.txt "${liste}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavo_windows_final)
