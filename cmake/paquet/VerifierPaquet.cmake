# Checks what a workstation gets from the Debian package the test run built:
# the control fields and dependencies, every program with its Images and help
# pages, the tavo command with its manual pages and completion, the desktop
# entries and metadata; the extracted tavo runs jfl, which calculates with a
# fresh configuration and finds its pictures; the maintainer scripts record
# the tools' paths for the workstation and take back exactly those, and a purge
# takes the machine-wide configuration.
#
#   cmake -DPAQUETS=… -DTRAVAIL=… -DPROGRAMMES="Outils;jfl;…" -DCHEMINS="CheminOutils=/usr/lib/…/Outils …"
#         -DCOMMANDES="jfl=jfl;…" -DDOSSIER=lib/tavo-outils -DDONNEES=share/tavo-outils -DVERSION=4.0
#         -DMETAINFO=… -P VerifierPaquet.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${TRAVAIL}")
file(MAKE_DIRECTORY "${TRAVAIL}")

set(fautes)
macro(faute texte)
  list(APPEND fautes "${texte}")
endmacro()
function(executer resultat)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
  if(NOT code EQUAL 0)
    list(JOIN ARGN " " commande)
    message(FATAL_ERROR "${commande} : échec (${code})\n${sortie}\n${erreurs}")
  endif()
  set(${resultat} "${sortie}" PARENT_SCOPE)
endfunction()

# --- the package -----------------------------------------------------------
executer(arch dpkg --print-architecture)
string(STRIP "${arch}" arch)
file(GLOB paquets "${PAQUETS}/*.deb")
list(LENGTH paquets nombre)
if(NOT nombre EQUAL 1)
  message(FATAL_ERROR "cpack n'a pas produit un seul paquet dans ${PAQUETS} : ${paquets}")
endif()
get_filename_component(nom "${paquets}" NAME)
executer(version dpkg-deb -f "${paquets}" Version)
string(STRIP "${version}" version)
# the build's one version number
if(NOT version STREQUAL VERSION OR NOT nom STREQUAL "tavo-outils_${version}_${arch}.deb")
  faute("nom du paquet : ${nom}")
endif()

# --- control fields ----------------------------------------------------------
executer(controle dpkg-deb -f "${paquets}")
foreach(champ "Package: tavo-outils" "Architecture: ${arch}" "Maintainer: " "Section: " "Description: ")
  string(FIND "${controle}" "${champ}" p)
  if(p EQUAL -1)
    faute("champ de contrôle absent : ${champ}")
  endif()
endforeach()
executer(depends dpkg-deb -f "${paquets}" Depends)
foreach(dep libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6svg6
            libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n)
  if(NOT depends MATCHES "(^|[ ,])${dep}([ ,(]|$)")
    faute("dépendance absente : ${dep}")
  endif()
endforeach()

# --- contents ----------------------------------------------------------------
executer(contenu dpkg-deb -c "${paquets}")
set(prog "./usr/${DOSSIER}")
set(donnees "./usr/${DONNEES}")
set(attendus "${donnees}/Images/Logo.png" "${donnees}/aide/aide.css" "${donnees}/aide/7.html"
             "./usr/share/icons/hicolor/scalable/apps/tavo-outils.svg" "./usr/bin/tavo"
             "./usr/share/man/man1/tavo.1.gz" "./usr/share/bash-completion/completions/tavo"
             "./usr/share/metainfo/${METAINFO}.metainfo.xml"
             "./usr/share/doc/tavo-outils/copyright" "./usr/share/doc/tavo-outils/changelog.gz"
             # the programs find their data beside them
             "${prog}/Images -> ../../${DONNEES}/Images" "${prog}/aide -> ../../${DONNEES}/aide")
foreach(c IN LISTS COMMANDES)
  string(REGEX REPLACE "=.*" "" c "${c}")
  list(APPEND attendus "./usr/share/man/man1/tavo-${c}.1.gz")
endforeach()
foreach(a IN LISTS attendus)
  string(FIND "${contenu}" " ${a}\n" p)
  if(p EQUAL -1)
    faute("absent du paquet : ${a}")
  endif()
endforeach()
# nothing of the build machine: no test programs, no files outside /usr
if(contenu MATCHES "tests/|CMakeFiles|_autogen|\\./(etc|opt|home|root|tmp)/")
  faute("fichiers étrangers dans le paquet :\n${contenu}")
endif()

executer(rien dpkg-deb -e "${paquets}" "${TRAVAIL}/DEBIAN")
foreach(script postinst postrm)
  if(NOT EXISTS "${TRAVAIL}/DEBIAN/${script}")
    faute("script ${script} absent")
  endif()
endforeach()

# --- extracted, the programs run from where they stand -----------------------
set(racine "${TRAVAIL}/racine")
executer(rien dpkg-deb -x "${paquets}" "${racine}")
if("jfl" IN_LIST PROGRAMMES)
  file(READ "${racine}/usr/share/applications/tavo-jfl.desktop" entree)
  string(FIND "${entree}" "Exec=\"/usr/${DOSSIER}/jfl\"" p)
  if(p EQUAL -1)
    faute("l'entrée de menu de jfl ne lance pas /usr/${DOSSIER}/jfl :\n${entree}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "TAVO_CONFIG_DIR=${TRAVAIL}/config"
            "TAVO_CONFIG_MACHINE_DIR=${TRAVAIL}/poste" LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
            "${racine}/usr/bin/tavo" jfl --calcul --portee 4.5 --g 150 --q 250 --largeur 50 --json
    RESULT_VARIABLE code OUTPUT_VARIABLE json ERROR_VARIABLE erreurs)
  if(NOT code EQUAL 0)
    faute("tavo jfl extrait : code ${code}\n${json}\n${erreurs}")
  else()
    string(JSON messages ERROR_VARIABLE e GET "${json}" messages)
    string(JSON solution ERROR_VARIABLE e2 TYPE "${json}" solution)
    # a picture that cannot be found is reported among the messages
    if(NOT messages STREQUAL "[]" OR NOT solution STREQUAL "OBJECT")
      faute("jfl extrait : pas de solution ou des messages (${messages})\n${json}")
    endif()
  endif()
  if(NOT erreurs STREQUAL "")
    faute("tavo jfl extrait écrit sur la sortie d'erreur :\n${erreurs}")
  endif()
  # its help, where it looks for it: beside the executable
  foreach(page 7 1)
    if(NOT EXISTS "${racine}/usr/${DOSSIER}/aide/${page}.html")
      faute("la page d'aide ${page} n'est pas à côté de jfl")
    endif()
  endforeach()
endif()

# --- maintainer scripts, in the extracted tree as root -----------------------
set(reglages "${racine}/etc/xdg/tavo-outils/TAVO Vordane Frères/Les OUTILS TAVO.ini")
function(script nom action)
  executer(rien ${CMAKE_COMMAND} -E env "DPKG_ROOT=${racine}" sh "${TRAVAIL}/DEBIAN/${nom}" ${action})
endfunction()
string(REPLACE " " ";" chemins "${CHEMINS}")

# a fresh workstation: every path recorded, removed again with the file
script(postinst configure)
file(READ "${reglages}" texte)
foreach(c IN LISTS chemins)
  string(FIND "${texte}" "\n${c}\n" p)
  if(p EQUAL -1)
    faute("${c} n'est pas enregistré pour le poste :\n${texte}")
  endif()
endforeach()
if(NOT texte MATCHES "^\\[App%20Paths\\]\n")
  faute("groupe App Paths absent :\n${texte}")
endif()
script(postrm remove)
if(EXISTS "${reglages}")
  faute("le fichier du poste reste après le retrait du paquet")
endif()

# a workstation already set up: its other values stay, a path an
# administrator changed after the installation stays
list(JOIN chemins "\n" valeurs)
list(GET chemins 0 premier)
string(REGEX REPLACE "=.*" "" valeur_premiere "${premier}")
file(WRITE "${reglages}" "TavoNetDir=/srv/tavo/NetDir\n\n[App%20Paths]\nCheminPI=/ancien/Sommier\nAutre=1\n\n[Catalogue]\nX=2\n")
script(postinst configure)
script(postinst configure) # a reconfiguration writes each value once
file(READ "${reglages}" texte)
set(attendu "TavoNetDir=/srv/tavo/NetDir\n\n[App%20Paths]\nAutre=1\n${valeurs}\n\n[Catalogue]\nX=2\n")
if(NOT texte STREQUAL attendu)
  faute("à l'installation, le fichier du poste devait devenir :\n${attendu}\nil est :\n${texte}")
endif()
string(REPLACE "${premier}\n" "${valeur_premiere}=/chez/moi/programme\n" texte "${texte}")
file(WRITE "${reglages}" "${texte}")
script(postrm remove)
file(READ "${reglages}" reste)
set(attendu "TavoNetDir=/srv/tavo/NetDir\n\n[App%20Paths]\nAutre=1\n${valeur_premiere}=/chez/moi/programme\n\n[Catalogue]\nX=2\n")
if(NOT reste STREQUAL attendu)
  faute("après le retrait, le fichier du poste devait rester :\n${attendu}\nil est :\n${reste}")
endif()
# purged: the machine-wide configuration goes, moteur.ini of the office included
file(WRITE "${racine}/etc/xdg/tavo-outils/moteur.ini" "[ALIAS DataOutils]\n")
script(postrm purge)
if(EXISTS "${racine}/etc/xdg/tavo-outils")
  faute("après la purge, la configuration du poste reste")
endif()

# --- dpkg itself, in a throwaway root (scripts run with DPKG_ROOT) ------------
# Installed, every tool is recorded for the workstation; removed, the programs
# and those values go, the users' catalogues and quotes stay.
set(poste "${TRAVAIL}/poste-dpkg")
file(MAKE_DIRECTORY "${poste}/var/lib/dpkg/info" "${poste}/var/lib/dpkg/updates")
file(WRITE "${poste}/var/lib/dpkg/status" "")
set(catalogue "${poste}/home/marie/.local/share/tavo-outils/DataOutils/catalogue.sqlite")
file(WRITE "${catalogue}" "catalogue et devis de Marie")
set(dpkg dpkg "--root=${poste}" --force-script-chrootless --force-not-root --force-depends --log=/dev/null)
executer(rien ${dpkg} -i "${paquets}")
set(reglages_poste "${poste}/etc/xdg/tavo-outils/TAVO Vordane Frères/Les OUTILS TAVO.ini")
file(READ "${reglages_poste}" texte)
if(NOT texte STREQUAL "[App%20Paths]\n${valeurs}\n")
  faute("dpkg -i : le fichier du poste devait être :\n[App%20Paths]\n${valeurs}\nil est :\n${texte}")
endif()
executer(rien ${dpkg} -r tavo-outils)
if(EXISTS "${reglages_poste}" OR EXISTS "${poste}/usr/${DOSSIER}/jfl" OR EXISTS "${poste}/usr/share/applications/tavo-jfl.desktop"
   OR EXISTS "${poste}/usr/bin/tavo")
  faute("dpkg -r : le paquet n'est pas entièrement retiré")
endif()
file(WRITE "${poste}/etc/xdg/tavo-outils/moteur.ini" "[ALIAS DataOutils]\n")
executer(rien ${dpkg} -P tavo-outils)
if(EXISTS "${poste}/etc/xdg/tavo-outils")
  faute("dpkg -P : la configuration du poste reste")
endif()
file(READ "${catalogue}" reste)
if(NOT reste STREQUAL "catalogue et devis de Marie")
  faute("dpkg -r, -P : le catalogue d'un utilisateur a été touché")
endif()

if(fautes)
  list(JOIN fautes "\n  " liste)
  message(FATAL_ERROR "Paquet ${nom} incomplet :\n  ${liste}")
endif()
message(STATUS "Paquet vérifié : ${nom}\nDepends: ${depends}")
