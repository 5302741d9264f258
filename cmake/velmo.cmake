# velmo_library(NAME [SHARED] [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...]
#               [SOURCES ...] [TEST_SOURCES ...])
#   A static library of every *.cpp in the calling folder (not its sub-folders),
#   or of SOURCES when given (a folder that holds more than one library); with
#   SHARED a shared library, for the platform layers that hold process-wide
#   state (the toolkit's application, test hooks, clock, registry), so that a
#   program and the shared libraries it links use one copy of them.
#   Headers are included from the project root: #include "core/record.h".
#   When the folder has tests/, every tests/*.cpp becomes one GoogleTest
#   program NAME_tests (of TEST_SOURCES when given), registered with CTest.
function(velmo_library name)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;SOURCES;TEST_SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  if(srcs)
    add_library(${name} ${kind} ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    # A folder whose sources are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    velmo_tests(${name} DEPS ${name} ${ARG_TEST_DEPS} SOURCES ${ARG_TEST_SOURCES})
  endif()
endfunction()

# velmo_shared_library(NAME [DEPS ...] [TEST_DEPS ...])
#   The shared library libNAME.so of every *.cpp in the calling folder, for
#   programs that link it. It exports only the symbols marked with default
#   visibility; the static libraries it uses stay inside. The same objects form
#   NAME_objects, which the tests link to reach the internals.
function(velmo_shared_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name}_objects OBJECT ${srcs})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_DEPS})
  set_target_properties(${name}_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${name}_objects)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    velmo_tests(${name} DEPS ${name}_objects ${ARG_TEST_DEPS})
  endif()
endfunction()

# velmo_tests(NAME DEPS ... [SOURCES ...]): tests/*.cpp of the calling folder
# (or SOURCES) as NAME_tests.
# The tests' display: offscreen, one screen of 1280 x 1024 at 96 dpi (the
# toolkit's own offscreen screen is 800 x 800, smaller than the programs'
# windows are made for).
set(VELMO_TEST_QPA "offscreen:configfile=${PROJECT_SOURCE_DIR}/platform/ui/testing/offscreen_screen.json")

function(velmo_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(tsrcs ${ARG_SOURCES})
  else()
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${name}_tests ${tsrcs})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    VELMO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VELMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${VELMO_TEST_QPA}")
endfunction()

# Programs and the shared objects they load by absolute path from their own
# folder share one folder of the build tree.
set(VELMO_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)
# The step plug-ins the tests build, kept out of the program folder so no
# program finds them unasked; the console's and the framework's tests load
# them from here.
set(VELMO_STEP_PLUGIN_FIXTURES ${PROJECT_BINARY_DIR}/step_plugin_fixtures)

# velmo_shared_object(NAME [DEPS ...] [TEST_DEPS ...])
#   The shared object NAME.so (no "lib" prefix) of every *.cpp in the calling
#   folder, written to VELMO_PROGRAM_DIR. Only symbols marked with default
#   visibility are exported. The same objects form NAME_objects, which the
#   tests link to reach the internals; the tests/ program NAME_tests runs
#   from VELMO_PROGRAM_DIR too, so it loads NAME.so the way programs do.
function(velmo_shared_object name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name}_objects OBJECT ${srcs})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_DEPS})
  set_target_properties(${name}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_library(${name} MODULE)
  target_link_libraries(${name} PRIVATE ${name}_objects)
  # What the static libraries bring stays inside.
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${VELMO_PROGRAM_DIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    velmo_tests(${name} DEPS ${name}_objects ${ARG_TEST_DEPS})
    if(TARGET ${name}_tests)
      set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMO_PROGRAM_DIR})
      add_dependencies(${name}_tests ${name})
    endif()
  endif()
endfunction()
