# Installs the built suite into a scratch prefix, with a scratch settings
# folder, and checks that a user gets what the installation promises: the
# programs with their Images and help pages, one desktop entry per program,
# and every program's path recorded without overwriting a path already there.
#
#   cmake -DBUILD=… -DPREFIXE=… -DPROGRAMMES="Outils;jfl;…" -DBINDIR=bin -DDATADIR=share -P VerifierInstallation.cmake

set(racine "${PREFIXE}/racine")
set(config "${PREFIXE}/config")
file(REMOVE_RECURSE "${PREFIXE}")
file(MAKE_DIRECTORY "${config}")

# A path recorded by an earlier installation, elsewhere: it must stay.
set(reglages "${config}/TAVO Vordane Frères/Les OUTILS TAVO.ini")
file(WRITE "${reglages}" "[App%20Paths]\nCheminPoutrelle=/ancien/dossier/jfl\n")

set(ENV{TAVO_CONFIG_DIR} "${config}")
unset(ENV{DESTDIR})
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${racine}"
  RESULT_VARIABLE code OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install a échoué (${code}) :\n${sortie}\n${erreurs}")
endif()

set(fautes)
function(exiger_fichier chemin texte)
  if(NOT EXISTS "${chemin}" OR IS_DIRECTORY "${chemin}")
    set(fautes ${fautes} "${texte}" PARENT_SCOPE)
  endif()
endfunction()
function(exiger_texte contenu motif texte)
  string(FIND "${contenu}" "${motif}" position)
  if(position EQUAL -1)
    set(fautes ${fautes} "${texte}" PARENT_SCOPE)
  endif()
endfunction()

set(bin "${racine}/${BINDIR}")
exiger_fichier("${bin}/Images/Logo.png" "Images/Logo.png absent de ${bin}")
if(IS_DIRECTORY "${BUILD}/bin/aide")
  exiger_fichier("${bin}/aide/aide.css" "pages d'aide absentes de ${bin}/aide")
endif()
exiger_fichier("${racine}/${DATADIR}/icons/hicolor/scalable/apps/tavo-outils.svg" "icône des entrées de menu absente")

file(READ "${reglages}" contenu)
set(valeurs_chemin
  "jfl=CheminPoutrelle" "Chiffrage=CheminDevis" "PoutreS=CheminPS" "Sommier=CheminPI"
  "Dalle=CheminDalle" "Predalle=CheminPredalle" "Outils=CheminOutils")
foreach(p IN LISTS PROGRAMMES)
  exiger_fichier("${bin}/${p}" "programme ${p} absent de ${bin}")
  set(entree "${racine}/${DATADIR}/applications/tavo-${p}.desktop")
  if(NOT EXISTS "${entree}")
    list(APPEND fautes "entrée de menu absente : ${entree}")
  else()
    file(READ "${entree}" texte)
    exiger_texte("${texte}" "Exec=\"${bin}/${p}\"" "${entree} ne lance pas ${bin}/${p}")
  endif()
  foreach(vc IN LISTS valeurs_chemin)
    string(REPLACE "=" ";" vc "${vc}")
    list(GET vc 0 prog)
    list(GET vc 1 valeur)
    if(prog STREQUAL p AND NOT p STREQUAL "jfl")
      exiger_texte("${contenu}" "${valeur}=${bin}/${p}\n" "${valeur} n'est pas enregistré pour ${bin}/${p}")
    endif()
  endforeach()
endforeach()
exiger_texte("${contenu}" "CheminPoutrelle=/ancien/dossier/jfl\n" "le chemin déjà enregistré de jfl a été remplacé")

# Debian's own checkers, installed with the suite's packages (scripts/deps.sh):
# a machine without them fails here rather than skipping the check.
find_program(valider desktop-file-validate)
find_program(appstreamcli appstreamcli)
if(NOT valider OR NOT appstreamcli)
  message(FATAL_ERROR "desktop-file-validate ou appstreamcli manque : ./scripts/deps.sh les installe.")
endif()
file(GLOB entrees "${racine}/${DATADIR}/applications/*.desktop")
foreach(e IN LISTS entrees)
  execute_process(COMMAND "${valider}" "${e}" RESULT_VARIABLE c OUTPUT_VARIABLE o ERROR_VARIABLE o)
  # the validator says its doubts (hints) without failing: none is accepted
  if(NOT c EQUAL 0 OR NOT o STREQUAL "")
    list(APPEND fautes "${e} : ${o}")
  endif()
endforeach()
file(GLOB metadonnees "${racine}/${DATADIR}/metainfo/*.metainfo.xml")
if(NOT metadonnees)
  list(APPEND fautes "aucune métadonnée AppStream dans ${racine}/${DATADIR}/metainfo")
endif()
foreach(m IN LISTS metadonnees)
  execute_process(COMMAND "${appstreamcli}" validate --no-net --pedantic "${m}" RESULT_VARIABLE c OUTPUT_VARIABLE o ERROR_VARIABLE o)
  if(NOT c EQUAL 0)
    list(APPEND fautes "${m} : ${o}")
  endif()
endforeach()

if(fautes)
  list(JOIN fautes "\n  " liste)
  message(FATAL_ERROR "Installation incomplète :\n  ${liste}\nRéglages :\n${contenu}")
endif()
message(STATUS "Installation vérifiée dans ${racine} : ${PROGRAMMES}")
