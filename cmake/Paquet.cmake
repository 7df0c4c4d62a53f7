# The Debian package of the suite, made by CPack from the build tree
# (./scripts/paquet.sh, or `cpack --config build/CPackConfig.cmake`).
#
# Layout, under the prefix /usr:
#   bin/tavo                  the one command: `tavo OUTIL [ARGUMENTS…]`
#   lib/tavo-outils/          the programs, with Images/ and aide/ beside them
#                             as links to their data (the programs find both next
#                             to their executable)
#   share/tavo-outils/        the pictures and help pages
#   share/man/man1/           the pages of tavo and of each tool (from their --help)
#   share/bash-completion/    the completion of tavo's tools and options
#   share/applications/       one desktop entry per graphical program (the menus)
#   share/icons/hicolor/      the icon of those entries
#   share/metainfo/           what software centres show of the suite
#   share/doc/tavo-outils/    copyright and changelog
# The maintainer scripts record every tool's path for all users of the
# workstation in the machine-wide settings file (postinst) and take back exactly
# those values when the package is removed (postrm); purged, it takes the
# machine-wide configuration folder; users' catalogues, quotes and settings are
# never touched.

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

# --- the tavo command -------------------------------------------------------
# Each tool by its name in lower case; the description `tavo --help` gives:
# the desktop entry's comment for the graphical programs.
set(TAVO_COMMANDES
  "jfl=jfl" "chiffrage=Chiffrage" "poutres=PoutreS" "sommier=Sommier" "dalle=Dalle" "portane=Portane"
  "predalle=Predalle" "outils=Outils" "reseaubde=ReseauBde" "importbde=ImportBde" "exportbde=ExportBde")
set(TAVO_DESCRIPTIONS_UTILITAIRES
  "ReseauBde|Règle le dossier réseau (NET DIR) du pilote Paradox du poste"
  "ImportBde|Crée ou modifie les alias du catalogue d'après un fichier INI"
  "ExportBde|Écrit les alias Paradox du poste dans un fichier INI")
set(TAVO_TAVO_AIDE "")
set(TAVO_TAVO_CAS "")
set(TAVO_COMMANDES_CONSTRUITES)
foreach(entree IN LISTS TAVO_COMMANDES)
  string(REPLACE "=" ";" entree "${entree}")
  list(GET entree 0 commande)
  list(GET entree 1 programme)
  if(NOT programme IN_LIST TAVO_PROGRAMMES_PAQUET)
    continue()
  endif()
  set(description "")
  foreach(d IN LISTS OUTILS_ENTREES_BUREAU TAVO_DESCRIPTIONS_UTILITAIRES)
    string(REPLACE "|" ";" d "${d}")
    list(GET d 0 p)
    if(p STREQUAL programme)
      list(GET d -1 description)
    endif()
  endforeach()
  string(LENGTH "${commande}" n)
  math(EXPR n "11 - ${n}")
  string(REPEAT " " ${n} marge)
  string(APPEND TAVO_TAVO_AIDE "  ${commande}${marge}${description}\n")
  string(APPEND TAVO_TAVO_CAS "    ${commande}) programme=${programme} ;;\n")
  list(APPEND TAVO_COMMANDES_CONSTRUITES "${commande}=${programme}")
endforeach()
string(REGEX REPLACE "\n$" "" TAVO_TAVO_CAS "${TAVO_TAVO_CAS}")
# In the build tree, beside the programs (build/bin/tavo); installed, in the
# prefix's commands, the programs found from there.
set(TAVO_TAVO_RELATIF ".")
configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/tavo.in ${TAVO_BIN_DIR}/tavo @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(RELATIVE_PATH TAVO_TAVO_RELATIF "/p/${CMAKE_INSTALL_BINDIR}" "/p/${TAVO_DOSSIER_PROGRAMMES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/tavo.in ${CMAKE_BINARY_DIR}/paquet/tavo @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${CMAKE_BINARY_DIR}/paquet/tavo DESTINATION ${CMAKE_INSTALL_BINDIR})

# --- manual pages and completion, from the programs' own --help --------------
set(doc ${CMAKE_BINARY_DIR}/paquet/doc)
set(pages ${doc}/man1/tavo.1.gz)
set(programmes_doc)
foreach(entree IN LISTS TAVO_COMMANDES_CONSTRUITES)
  string(REGEX REPLACE "=.*" "" commande "${entree}")
  string(REGEX REPLACE ".*=" "" programme "${entree}")
  list(APPEND pages ${doc}/man1/tavo-${commande}.1.gz)
  list(APPEND programmes_doc ${programme})
endforeach()
add_custom_command(OUTPUT ${pages} ${doc}/completion/tavo
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/paquet/documentation.sh ${doc} ${TAVO_BIN_DIR}/tavo ${PROJECT_VERSION}
          ${TAVO_DATE_VERSION} ${TAVO_COMMANDES_CONSTRUITES}
  DEPENDS ${programmes_doc} ${TAVO_BIN_DIR}/tavo ${CMAKE_CURRENT_LIST_DIR}/paquet/documentation.sh
          ${CMAKE_CURRENT_LIST_DIR}/paquet/manuel.awk
  COMMENT "Pages de manuel et complétion de tavo"
  VERBATIM)
add_custom_target(tavo_documentation ALL DEPENDS ${pages} ${doc}/completion/tavo)
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc}/completion/tavo DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# --- the programs' data, linked beside them ----------------------------------
file(RELATIVE_PATH relatif_donnees "/p/${TAVO_DOSSIER_PROGRAMMES}" "/p/${TAVO_DOSSIER_DONNEES}")
install(CODE "
  foreach(d Images aide)
    set(lien \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_PROGRAMMES}/\${d}\")
    if(IS_DIRECTORY \"\${lien}\" AND NOT IS_SYMLINK \"\${lien}\")
      file(REMOVE_RECURSE \"\${lien}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_PROGRAMMES}\")
    message(STATUS \"Installing: \${lien} -> ${relatif_donnees}/\${d}\")
    file(CREATE_LINK \"${relatif_donnees}/\${d}\" \"\${lien}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_PROGRAMMES}/\${d}\")
  endforeach()")

# --- metadata, copyright, changelog -------------------------------------------
set(TAVO_ID_APPSTREAM "example.tavo.outils")
string(SUBSTRING "${TAVO_DATE_VERSION}" 0 4 TAVO_ANNEE_VERSION)
execute_process(COMMAND date -u -R -d "${TAVO_DATE_VERSION} 12:00"
  OUTPUT_VARIABLE TAVO_DATE_CHANGELOG OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(meta ${CMAKE_BINARY_DIR}/paquet/meta)
# the package's own documentation folder, named after the package
set(TAVO_DOSSIER_DOC "${CMAKE_INSTALL_DATAROOTDIR}/doc/tavo-outils")
configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/metainfo.xml.in ${meta}/${TAVO_ID_APPSTREAM}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/copyright.in ${meta}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/paquet/changelog.in ${meta}/changelog @ONLY)
# compressed at installation, without a timestamp. The suite is its own
# upstream (a native package, its version the build's own), hence
# changelog.gz rather than changelog.Debian.gz.
install(FILES ${meta}/${TAVO_ID_APPSTREAM}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${meta}/copyright DESTINATION ${TAVO_DOSSIER_DOC})
install(CODE "
  set(cible \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_DOC}/changelog.gz\")
  message(STATUS \"Installing: \${cible}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_DOC}\")
  execute_process(COMMAND gzip -9n -c \"${meta}/changelog\" OUTPUT_FILE \"\${cible}\" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD \"\${cible}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${TAVO_DOSSIER_DOC}/changelog.gz\")")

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

# --- tests --------------------------------------------------------------------
# The package is built once in the test run (paquet_construction), then
# checked: its contents and maintainer scripts in a scratch root
# (paquet_debian_test), Debian's own checker (paquet_lintian_test), a real
# installation, removal and purge with dpkg when the tests run as root
# (paquet_dpkg_test, skipped otherwise).
set(essai_paquet ${CMAKE_BINARY_DIR}/test-config/paquet)
add_test(NAME paquet_construction
  COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$(dirname \"$1\")\" && \"$2\" --config \"$3\" -B \"$1\" >\"$1.log\" 2>&1 || { cat \"$1.log\"; exit 1; }"
          construction ${essai_paquet} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(paquet_construction PROPERTIES TIMEOUT 600 FIXTURES_SETUP paquet_deb LABELS paquet)
add_test(NAME paquet_debian_test
  COMMAND ${CMAKE_COMMAND} -DPAQUETS=${essai_paquet} -DTRAVAIL=${CMAKE_BINARY_DIR}/test-config/paquet_debian
          "-DPROGRAMMES=${TAVO_PROGRAMMES_PAQUET}" "-DCHEMINS=${TAVO_CHEMINS_PAQUET}" "-DCOMMANDES=${TAVO_COMMANDES_CONSTRUITES}"
          -DDOSSIER=${TAVO_DOSSIER_PROGRAMMES} -DDONNEES=${TAVO_DOSSIER_DONNEES} -DVERSION=${PROJECT_VERSION}
          -DMETAINFO=${TAVO_ID_APPSTREAM} -P ${CMAKE_CURRENT_LIST_DIR}/paquet/VerifierPaquet.cmake)
add_test(NAME paquet_lintian_test COMMAND sh ${CMAKE_SOURCE_DIR}/tests/paquet/lintian.sh ${essai_paquet})
add_test(NAME paquet_dpkg_test COMMAND sh ${CMAKE_SOURCE_DIR}/tests/paquet/dpkg.sh ${essai_paquet} ${CMAKE_SOURCE_DIR})
set_tests_properties(paquet_debian_test paquet_lintian_test paquet_dpkg_test PROPERTIES
  TIMEOUT 300 FIXTURES_REQUIRED paquet_deb LABELS paquet
  ENVIRONMENT "LANG=fr_FR.UTF-8;LC_ALL=fr_FR.UTF-8")
# dpkg installs for the whole machine: run alone (no other test meets the
# machine-wide configuration it writes for a few seconds), and told skipped
# (77) when not root or when the machine has the suite already.
set_tests_properties(paquet_dpkg_test PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

# The tavo command of the build tree: tools and arguments passed through, the
# version everywhere, the completion; and the tools' command lines quiet
# on standard error without a desktop session.
foreach(essai commande silence)
  set(cfg ${CMAKE_BINARY_DIR}/test-config/paquet_${essai}_test)
  add_test(NAME paquet_${essai}_test
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/paquet/${essai}.sh ${TAVO_BIN_DIR} ${PROJECT_VERSION} ${doc}/completion/tavo
            ${CMAKE_SOURCE_DIR})
  set_tests_properties(paquet_${essai}_test PROPERTIES TIMEOUT 300 LABELS paquet
    ENVIRONMENT "TAVO_CONFIG_DIR=${cfg};TAVO_CONFIG_MACHINE_DIR=${cfg}-machine;LANG=fr_FR.UTF-8;LC_ALL=fr_FR.UTF-8")
endforeach()
