# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)
if(KAVEMO_WERROR)
  add_compile_options(-Werror)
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

# kaso_test(NAME SOURCES... LIBS ... [THREADED filter]): one GoogleTest program registered with CTest.
# The tests that the GoogleTest filter THREADED selects run threads; they carry the label "threads", which
# tools/test.sh runs again under ThreadSanitizer.
function(kaso_test name)
  cmake_parse_arguments(T "" "THREADED" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # test_main keeps the tests away from the user's own configuration and display.
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_main GTest::gtest GTest::gmock)
  if(T_THREADED)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_THREADED}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_THREADED}" PROPERTIES LABELS threads)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
