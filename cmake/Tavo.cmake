# Shared build helpers of the suite.

# Installed, the programs live in TAVO_DOSSIER_PROGRAMMES (top CMakeLists.txt)
# and their pictures and help pages, data that no program executes, in a folder
# of the shared data (/usr/share/tavo-outils in the package); the installation
# links Images/ and aide/ beside the programs to them, where the programs look.
set(TAVO_DOSSIER_DONNEES "${CMAKE_INSTALL_DATADIR}/tavo-outils" CACHE STRING
    "Folder of the installed pictures and help pages, relative to the installation prefix")

# The build-time tool that turns the drawings into pictures (cmake/Windows.cmake
# names the Linux build's own when the programs are built for Windows).
if(NOT DEFINED TAVO_DESSINS)
  set(TAVO_DESSINS tavo-dessins)
endif()

# The platform plugins a program or a test links (static Qt for Windows only).
function(tavo_plugins target)
  if(COMMAND tavo_plugins_windows)
    tavo_plugins_windows(${target})
  endif()
endfunction()

# Warnings for our own code.
function(tavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A plain C++ calculation library: no Qt, no database.
function(tavo_engine_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  tavo_warnings(${name})
endfunction()

# A test executable registered with CTest. Every test runs with the offscreen
# platform, in the French locale unless told otherwise, and with its own
# configuration folder so that the user's real settings and catalogue are never touched.
#   tavo_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LOCALE C] [TIMEOUT s]
#                 [SERVEUR [FONCTIONS_SERVEUR f1 f2]])
# SERVEUR registers the test a second time, as NAME_pg, on the PostgreSQL server
# that ./test.sh starts for the run: its moteur.ini names a database of its own
# there (tavo::test::ViderConfiguration() prepares it). FONCTIONS_SERVEUR limits
# that second run to the named test functions (those about the catalogue's
# content, not about files of the embedded catalogue). Without a server (ctest
# run by hand) the second registration is skipped.
# The tools' catalogue-bound tests that also run on the server, named here so
# that their folders need not change: NAME or NAME=function,function. A test
# joins the list once its fixtures write the catalogue through
# Catalogue::preparer/executer (a QSqlQuery on Catalogue::base() with table
# names as the scripts spell them does not reach the server's tables).
set(TAVO_TESTS_SERVEUR
  CACHE INTERNAL "")

function(tavo_add_test)
  cmake_parse_arguments(T "SERVEUR" "NAME;LOCALE;TIMEOUT" "SOURCES;LIBS;FONCTIONS_SERVEUR" ${ARGN})
  foreach(entree ${TAVO_TESTS_SERVEUR})
    string(REPLACE "=" ";" parts "${entree}")
    list(GET parts 0 nom)
    if(nom STREQUAL T_NAME)
      set(T_SERVEUR TRUE)
      list(LENGTH parts n)
      if(n GREATER 1)
        list(GET parts 1 fonctions)
        string(REPLACE "," ";" T_FONCTIONS_SERVEUR "${fonctions}")
      endif()
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TAVO_TESTS_ENREGISTRES ${T_NAME})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  tavo_plugins(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tavo_warnings(${T_NAME})
  if(NOT T_LOCALE)
    set(T_LOCALE fr_FR.UTF-8)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(cfg ${CMAKE_BINARY_DIR}/test-config/${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(WIN32 AND NOT T_LOCALE STREQUAL "fr_FR.UTF-8")
    # Under Wine the locale is the prefix's, set by each program as it starts:
    # a test in another locale runs alone.
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVO_CONFIG_DIR=${cfg};TAVO_CONFIG_MACHINE_DIR=${cfg}-machine;TAVO_TEST_LOCALE=${T_LOCALE};TAVO_BIN_DIR=${TAVO_BIN_DIR};LANG=${T_LOCALE};LC_ALL=${T_LOCALE}")
  if(T_SERVEUR)
    string(TOLOWER "tavo_${T_NAME}" base)
    string(REGEX REPLACE "[^a-z0-9_]" "_" base "${base}")
    add_test(NAME ${T_NAME}_pg COMMAND ${T_NAME} ${T_FONCTIONS_SERVEUR})
    set_tests_properties(${T_NAME}_pg PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      SKIP_RETURN_CODE 77
      LABELS serveur
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVO_CONFIG_DIR=${cfg}-pg;TAVO_CONFIG_MACHINE_DIR=${cfg}-pg-machine;TAVO_TEST_LOCALE=${T_LOCALE};TAVO_BIN_DIR=${TAVO_BIN_DIR};LANG=${T_LOCALE};LC_ALL=${T_LOCALE};TAVO_TEST_PG_BASE=${base}")
  endif()
endfunction()

# Pictures made at build time from source drawings kept in the repository.
#   tavo_add_images(TARGET jfl_images IMAGES images/a.svg=Images/A.bmp images/b.svg=Images/B.jpg@400x300)
# The destination is relative to build/bin (the folder of the executables);
# "@WxH" sets the pixel size (default: the drawing's own size).
function(tavo_add_images)
  cmake_parse_arguments(I "" "TARGET" "IMAGES" ${ARGN})
  set(sorties)
  foreach(image ${I_IMAGES})
    string(REPLACE "=" ";" parts "${image}")
    list(GET parts 0 src)
    list(GET parts 1 dst)
    set(size_args)
    if(dst MATCHES "^(.*)@([0-9]+)x([0-9]+)$")
      set(dst ${CMAKE_MATCH_1})
      set(size_args ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    endif()
    set(out ${TAVO_BIN_DIR}/${dst})
    add_custom_command(OUTPUT ${out}
      COMMAND ${TAVO_DESSINS} ${CMAKE_CURRENT_SOURCE_DIR}/${src} ${out} ${size_args}
      DEPENDS ${TAVO_DESSINS} ${CMAKE_CURRENT_SOURCE_DIR}/${src}
      COMMENT "Dessin ${dst}"
      VERBATIM)
    list(APPEND sorties ${out})
    get_filename_component(dst_dir ${dst} DIRECTORY)
    install(FILES ${out} DESTINATION ${TAVO_DOSSIER_DONNEES}/${dst_dir})
  endforeach()
  add_custom_target(${I_TARGET} ALL DEPENDS ${sorties})
  set_property(GLOBAL APPEND PROPERTY TAVO_IMAGES ${I_TARGET})
endfunction()

# A program of the suite: lands in build/bin and is installed with the others.
# Called once every folder is added: an entry of TAVO_TESTS_SERVEUR that names
# no test of the selected folders (a test renamed, a name misspelt) would
# silently leave that test off the server, so it stops the configuration.
function(tavo_verifier_tests_serveur)
  get_property(enregistres GLOBAL PROPERTY TAVO_TESTS_ENREGISTRES)
  foreach(entree ${TAVO_TESTS_SERVEUR})
    string(REGEX REPLACE "=.*" "" nom "${entree}")
    string(REGEX MATCH "^[^_]+" dossier "${nom}")
    if(NOT nom IN_LIST enregistres AND (dossier IN_LIST TAVO_SUBSYSTEMS OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${dossier}))
      message(SEND_ERROR "TAVO_TESTS_SERVEUR : aucun test « ${nom} » (un test s'appelle <dossier>_<sujet>_test)")
    endif()
  endforeach()
endfunction()

function(tavo_add_program name)
  add_executable(${name} ${ARGN})
  tavo_warnings(${name})
  tavo_plugins(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${TAVO_DOSSIER_PROGRAMMES})
  set_property(GLOBAL APPEND PROPERTY TAVO_PROGRAMMES ${name})
endfunction()
