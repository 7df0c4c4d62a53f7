# The Debian package of the suite, made by CPack from the build tree
# (./scripts/paquet.sh, or `cpack --config build/CPackConfig.cmake`).
#
# Layout, under the prefix /usr:
#   lib/tavo-outils/      the programs with their Images/ and aide/ beside them
#                         (they find both next to their executable)
#   share/applications/   one desktop entry per graphical program (the menus)
#   share/icons/hicolor/  the icon of those entries
# The maintainer scripts record every tool's path for all users of the
# workstation in the machine-wide settings file (postinst) and take back exactly
# those values when the package is removed (postrm); users' catalogues, quotes
# and settings are never touched.

set(TAVO_PAQUET_PREFIXE "/usr")
set(TAVO_PAQUET_MAINTENEUR "Bureau d'études TAVO <bureau.etudes@tavo.example>" CACHE STRING
    "Maintainer field of the Debian package")

# Path value of each tool in the settings store ("App Paths").
set(TAVO_VALEURS_CHEMIN
  "jfl=CheminPoutrelle" "Chiffrage=CheminDevis" "PoutreS=CheminPS" "Sommier=CheminPI"
  "Dalle=CheminDalle" "Predalle=CheminPredalle" "Outils=CheminOutils")

get_property(TAVO_PROGRAMMES_PAQUET GLOBAL PROPERTY TAVO_PROGRAMMES)
set(TAVO_CHEMINS_PAQUET)
foreach(vc IN LISTS TAVO_VALEURS_CHEMIN)
  string(REPLACE "=" ";" vc "${vc}")
  list(GET vc 0 programme)
  list(GET vc 1 valeur)
  if(programme IN_LIST TAVO_PROGRAMMES_PAQUET)
    list(APPEND TAVO_CHEMINS_PAQUET "${valeur}=${TAVO_PAQUET_PREFIXE}/${TAVO_DOSSIER_PROGRAMMES}/${programme}")
  endif()
endforeach()
list(JOIN TAVO_CHEMINS_PAQUET " " TAVO_CHEMINS_PAQUET)

set(dossier_scripts ${CMAKE_BINARY_DIR}/paquet/debian)
foreach(script postinst postrm)
  set(TAVO_SCRIPT ${script})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/maintenance.sh.in ${dossier_scripts}/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tavo-outils")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "TAVO Vordane Frères")
set(CPACK_PACKAGE_CONTACT "${TAVO_PAQUET_MAINTENEUR}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_OUTPUT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackConfig.cmake")
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake")
# Installed as for the user: DESTDIR staging, the real prefix in the desktop entries.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX "${TAVO_PAQUET_PREFIXE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${TAVO_PAQUET_PREFIXE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Outils TAVO : prédimensionnement des planchers et des poutres, étude de prix")
# Long description, lines under the summary (CPack indents them).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Les outils avec lesquels les négociants prédimensionnent les planchers
poutrelles hourdis, les poutres de stock et industrielles, les dalles
alvéolées, les portanes et les prédalles, impriment le résultat et chiffrent
le plancher. La palette « Les outils T.A.V.O. » les démarre ; les utilitaires
ReseauBde, ImportBde et ExportBde règlent le catalogue du poste.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVO_PAQUET_MAINTENEUR}")
# The libraries the programs are linked with come from dpkg-shlibdeps; what
# they load at run time is named here: Qt's SQL drivers (the embedded catalogue,
# an office's PostgreSQL server), the display plugins, the metric-compatible
# fonts of the printed pages, Qt's own French texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, libqt6svg6, fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${dossier_scripts}/postinst;${dossier_scripts}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package is built and checked in the test run: contents, control fields,
# a calculation of the extracted jfl, the maintainer scripts in a scratch root.
add_test(NAME paquet_debian_test
  COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DTRAVAIL=${CMAKE_BINARY_DIR}/test-config/paquet_debian
          "-DPROGRAMMES=${TAVO_PROGRAMMES_PAQUET}" "-DCHEMINS=${TAVO_CHEMINS_PAQUET}"
          -DDOSSIER=${TAVO_DOSSIER_PROGRAMMES} -P ${CMAKE_CURRENT_LIST_DIR}/paquet/VerifierPaquet.cmake)
set_tests_properties(paquet_debian_test PROPERTIES TIMEOUT 600)
