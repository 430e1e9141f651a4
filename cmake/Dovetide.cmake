# Helpers shared by the module CMakeLists files.

# dovetide_add_subdirectories(): adds every direct child folder of the current source folder
# that has a CMakeLists.txt, in alphabetical order.
function(dovetide_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# dovetide_include_root(TARGET PREFIX [INTERFACE]): gives TARGET an include folder of its own in
# which the current source folder appears as PREFIX (engine/tween, core, protocol, ...) and
# nothing else does. A file therefore reaches only the headers of the folders its target links, and
# an include across floors that the build does not declare fails to compile.
function(dovetide_include_root target prefix)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${prefix} SYMBOLIC)
  if(ARGN STREQUAL "INTERFACE")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# dovetide_engine_module(NAME [DEPS targets...]): a static library engine_NAME from the .cpp files
# of the current folder, linked into the umbrella target `engine`.
function(dovetide_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${sources})
  file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  dovetide_include_root(engine_${name} ${prefix})
  if(ARG_DEPS)
    target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
  endif()
  target_link_libraries(engine INTERFACE engine_${name})
endfunction()

# dovetide_game_library(NAME [PUBLIC targets...] [PRIVATE targets...]): the library dovetide_NAME
# of the game folder src/NAME, from every .cpp file under it (a new file needs no edit here), linked
# into the umbrella target `dovetide_game`. Its headers are "NAME/X.h". PUBLIC lists the floors its
# headers include, PRIVATE those only its sources include. A folder with no sources yet is an
# interface library whose dependencies are all public.
function(dovetide_game_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(dovetide_${name} STATIC ${sources})
    dovetide_include_root(dovetide_${name} ${name})
    target_link_libraries(dovetide_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(dovetide_${name} INTERFACE)
    dovetide_include_root(dovetide_${name} ${name} INTERFACE)
    target_link_libraries(dovetide_${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
  target_link_libraries(dovetide_game INTERFACE dovetide_${name})
endfunction()

# dovetide_test(NAME SOURCES... [LIBS targets...] [TEST_PROPERTIES props...]): a GoogleTest
# executable registered with CTest; TEST_PROPERTIES go to each of its tests (FIXTURES_REQUIRED, say).
function(dovetide_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;TEST_PROPERTIES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  # Every test program has the same main (tests/support/main): a fatal failure in a helper ends the
  # test there.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/main/TestMain.cpp)
  # Tests reach their shared helpers as "tests/support/X.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Tests run headless: SDL's dummy video and audio drivers, and a runtime folder of the build's own.
  # (A launcher carries the environment; a CTest ENVIRONMENT list would lose all but its first entry
  # on the way through test discovery.)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg")
  if(ARG_TEST_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_TEST_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
