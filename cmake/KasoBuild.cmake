# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The sloppiness lets ccache cache the sources that use a precompiled header.
  set(ccache_launcher ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# Each target compiles its sources in batches (one translation unit per batch): most of a source's compile time
# goes to the headers it shares with its neighbours. Every build, the release build too, is built this way,
# so the tests check the code that ships.
option(KAVEMO_UNITY "Compile the sources of each target in batches" ON)
set(CMAKE_UNITY_BUILD ${KAVEMO_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)

add_compile_options(-Wall -Wextra)

# Float roundings whose results are stored as a pair of doubles: GCC 12.2 (Debian 12.2.0-14) drops them at -O2
# and -O3 when it vectorises straight-line code, as cmake/FloatRoundings.cpp shows (the PLY reader lost two
# of the three roundings of a point that way). Where the compiler at hand drops them, that vectoriser is
# switched off for every target; a compiler that drops them even then stops the configuration.
function(kaso_keep_float_roundings)
  if(NOT DEFINED CACHE{KASO_FLOAT_ROUNDINGS_OPTION})
    set(option "")
    foreach(candidate "" "-fno-tree-slp-vectorize")
      set(kept TRUE)
      foreach(level -O2 -O3)
        try_run(status built "${CMAKE_BINARY_DIR}/CMakeFiles/kaso-float-roundings"
                "${CMAKE_SOURCE_DIR}/cmake/FloatRoundings.cpp" COMPILE_DEFINITIONS ${level} ${candidate})
        if(NOT built OR NOT status EQUAL 0)
          set(kept FALSE)
        endif()
      endforeach()
      if(kept)
        set(option "${candidate}")
        break()
      endif()
      set(option "none")
    endforeach()
    if(option STREQUAL "none")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} drops float roundings (cmake/FloatRoundings.cpp)")
    endif()
    message(STATUS "Float roundings kept with the options: '${option}'")
    set(KASO_FLOAT_ROUNDINGS_OPTION "${option}" CACHE INTERNAL "Option that keeps float roundings")
  endif()
  if(KASO_FLOAT_ROUNDINGS_OPTION)
    add_compile_options(${KASO_FLOAT_ROUNDINGS_OPTION})
  endif()
endfunction()
kaso_keep_float_roundings()
if(KAVEMO_WERROR)
  # A precompiled header that does not fit a target's flags is only slower, not wrong: the compiler reads
  # the header itself then and warns.
  add_compile_options(-Werror -Wno-error=invalid-pch)
endif()

option(KAVEMO_TSAN "Build with ThreadSanitizer" OFF)
if(KAVEMO_TSAN AND KAVEMO_SANITIZE)
  message(FATAL_ERROR "KAVEMO_TSAN and KAVEMO_SANITIZE cannot be combined")
endif()

if(KAVEMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KAVEMO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzzing harnesses of tests/fuzz (tools/fuzz.sh builds them): everything is built with clang's coverage
# for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; the harness programs link libFuzzer.
option(KAVEMO_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
if(KAVEMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KAVEMO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(KAVEMO_SANITIZE OR KAVEMO_TSAN)
    message(FATAL_ERROR "KAVEMO_FUZZ brings its own sanitizers: leave KAVEMO_SANITIZE and KAVEMO_TSAN off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# For code built into loadable modules: GCC would make their static objects process-wide unique symbols,
# which keep a module loaded after it is closed; clang makes none.
set(KASO_MODULE_COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)

# Collects the subfolders of DIR that hold a CMakeLists.txt, in name order.
function(kaso_subdirs dir out)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  set(result "")
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      list(APPEND result ${child})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Test sources are compiled without optimisation, which takes half the time; the optimiser's flow warnings in
# the test oracles' headers (Eigen, Boost.Geometry) stay away too. The code under test keeps the flags of the
# build type, the release build's included, and the sanitizers check unoptimised code at least as closely.
set(KASO_TEST_COMPILE_OPTIONS -O0)

# kaso_test(NAME SOURCES... LIBS ... [THREADED filter]): one GoogleTest program registered with CTest.
# The tests that the GoogleTest filter THREADED selects run threads; they carry the label "threads", which
# tools/test.sh runs again under ThreadSanitizer. The target threaded_tests builds every program with such
# tests; in the ThreadSanitizer tree a program is built only from the sources that hold its threaded tests.
# Each program runs as one process: starting a sanitized program that loads Qt costs more than most tests.
function(kaso_test name)
  cmake_parse_arguments(T "" "THREADED" "SOURCES;LIBS" ${ARGN})
  set(sources ${T_SOURCES})
  if(KAVEMO_TSAN AND T_THREADED)
    kaso_threaded_sources(sources "${T_THREADED}" ${T_SOURCES})
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES KASO_TEST ON)
  target_compile_options(${name} PRIVATE ${KASO_TEST_COMPILE_OPTIONS})
  # test_main keeps the tests away from the user's own configuration and display.
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_main GTest::gtest GTest::gmock)
  if(T_THREADED)
    add_dependencies(threaded_tests ${name})
    if(NOT KAVEMO_TSAN)
      add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${T_THREADED})
    endif()
    add_test(NAME ${name}_threads COMMAND ${name} --gtest_filter=${T_THREADED})
    set_tests_properties(${name}_threads PROPERTIES LABELS threads)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
endfunction()

# Sets OUT to those of the SOURCES that define a test the GoogleTest FILTER selects, or no test at all.
function(kaso_threaded_sources out filter)
  string(REPLACE ":" ";" patterns "${filter}")
  set(regexes "")
  foreach(pattern ${patterns})
    # Test names hold letters, digits, "_" and "/" only; "." is the one character to escape.
    string(REPLACE "." "\\." regex "${pattern}")
    string(REPLACE "*" ".*" regex "${regex}")
    string(REPLACE "?" "." regex "${regex}")
    list(APPEND regexes "^${regex}$")
  endforeach()
  set(result "")
  set(found FALSE)
  foreach(source ${ARGN})
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${source} tests
         REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*[A-Za-z0-9_]+[ \t]*,[ \t]*[A-Za-z0-9_]+")
    if(NOT tests)
      list(APPEND result ${source})
      continue()
    endif()
    foreach(test ${tests})
      string(REGEX MATCH "\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)" unused "${test}")
      # Parameterised tests carry a prefix and a suffix in their full names.
      set(names "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" "p/${CMAKE_MATCH_1}.${CMAKE_MATCH_2}/0")
      set(selected FALSE)
      foreach(testname ${names})
        foreach(regex ${regexes})
          if(testname MATCHES "${regex}")
            set(selected TRUE)
          endif()
        endforeach()
      endforeach()
      if(selected)
        list(APPEND result ${source})
        set(found TRUE)
        break()
      endif()
    endforeach()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "No source of ${CMAKE_CURRENT_SOURCE_DIR} defines a test that '${filter}' selects")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Sets OUT to TRUE when TARGET links Qt itself or, with TRANSITIVE, through any library it links.
function(kaso_links_qt target out)
  cmake_parse_arguments(Q "TRANSITIVE" "" "" ${ARGN})
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib MATCHES "^Qt6?::")
      set(found TRUE)
      break()
    endif()
    if(Q_TRANSITIVE AND TARGET ${lib})
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND queue ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Marks TARGET as one that must build without Qt; kaso_check_qt_free, called once every target exists, stops
# the configuration when it or any library it links brings Qt in.
function(kaso_forbid_qt target)
  set_property(GLOBAL APPEND PROPERTY KASO_QT_FREE_TARGETS ${target})
endfunction()

function(kaso_check_qt_free)
  get_property(targets GLOBAL PROPERTY KASO_QT_FREE_TARGETS)
  foreach(target ${targets})
    kaso_links_qt(${target} qt TRANSITIVE)
    if(qt)
      message(FATAL_ERROR "${target} must build without Qt, but a library it links brings Qt in")
    endif()
  endforeach()
endfunction()

# Collects the targets defined in DIR and its subfolders.
function(kaso_targets_below dir out)
  get_property(result DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kaso_targets_below(${sub} more)
    list(APPEND result ${more})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The Qt headers that user-interface sources commonly include, precompiled once per build.
set(KASO_QT_PCH_HEADERS <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
  <QHeaderView> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QString> <QTableWidget> <QTimer> <QTreeWidget>
  <QWidget>)

# Gives the test programs and the targets that use Qt precompiled headers: GoogleTest for the tests, the Qt
# headers above for every target that links Qt itself, both for tests that link Qt. Each kind is compiled
# once, in a small target with the same flags, and reused by all targets of that kind. Call it at the end
# of the top-level CMakeLists.txt, when every target exists.
function(kaso_precompile_headers)
  kaso_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(is_test ${target} KASO_TEST)
    if(is_test)
      # Qt makes its users' code position-independent, so its tests need a header built the same way.
      kaso_links_qt(${target} qt TRANSITIVE)
      if(qt)
        set(donor kaso_pch_qt_test)
      else()
        set(donor kaso_pch_test)
      endif()
    else()
      kaso_links_qt(${target} qt)
      if(NOT qt)
        continue()
      endif()
      set(donor kaso_pch_qt)
    endif()
    if(NOT TARGET ${donor})
      kaso_pch_donor(${donor})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()

# The target NAME that compiles one kind of precompiled header for kaso_precompile_headers.
function(kaso_pch_donor name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header of the target ${name}.\n")
  if(name STREQUAL "kaso_pch_qt")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  else()
    # An executable, so that its header fits the flags of the test programs.
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${name} PRIVATE test_main GTest::gtest)
    target_compile_options(${name} PRIVATE ${KASO_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  if(name MATCHES "_qt")
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    target_precompile_headers(${name} PRIVATE ${KASO_QT_PCH_HEADERS})
  endif()
endfunction()
