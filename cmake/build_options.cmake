# How the native trees compile: ccache, the debug information kept, the sanitizer tree, and
# precompiled headers. Included from the top-level CMakeLists.txt after project().
#
#   build/       gcc, optimised (-O2, line tables only): the game a player builds, its tests,
#                the benchmarks and the Debian package
#   build-asan/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
#                coverage (WR_SANITIZE), optimised too: the same tests again, and the fuzz
#                targets
#
# Test code itself (the gtest executables) is compiled without optimisation in every tree:
# it is most of what there is to compile and none of what is measured; the game's libraries
# it tests keep the tree's optimisation.

option(WR_CCACHE "Compile through ccache when it is installed (CCACHE_DISABLE=1 also turns it off)" ON)
# Precompiled headers with gcc only: clang's name the folders of the clone they were made in,
# so ccache could not share what uses them between two clones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(wr_precompile_default ON)
else()
  set(wr_precompile_default OFF)
endif()
option(WR_PRECOMPILED_HEADERS "Precompile the standard library and GoogleTest headers once a target" ${wr_precompile_default})

# ccache, with the settings it needs to cache compiles that use a precompiled header. Its
# cache is the user's (~/.cache/ccache unless CCACHE_DIR says otherwise), shared by every
# tree and every clone on the machine. Paths under the source folder are hashed relative to
# it, so that clones elsewhere share it too; the depend mode takes the headers a file read
# from the compiler's own dependency list instead of running the preprocessor a second time.
# In the browser build ccache wraps emcc itself, so that a hit costs no start of emcc either;
# emcc is a script whose date says nothing of the clang it runs, so the compiler is known by
# what `emcc -v` prints instead.
if(WR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(WR_CCACHE_PROGRAM ccache)
  if(WR_CCACHE_PROGRAM)
    set(wr_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1)
    if(EMSCRIPTEN)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v OUTPUT_VARIABLE out ERROR_VARIABLE err)
      string(SHA1 wr_emcc_identity "${out}${err}")
      list(APPEND wr_launcher CCACHE_COMPILERCHECK=string:${wr_emcc_identity})
    endif()
    list(APPEND wr_launcher ${WR_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${wr_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${wr_launcher})
  endif()
endif()
if(WR_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT EMSCRIPTEN)
  # A precompiled header without its build time in it, so that ccache can reuse what uses it.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The sanitizer tree. Every object carries libFuzzer's coverage hooks (which do nothing
# outside a fuzz target), so that the one tree links both the tests and the fuzz targets;
# only the fuzz executables link libFuzzer itself (fuzz/CMakeLists.txt). Optimised like the
# other tree: at -O2 the sanitized tests run a third quicker than at -O1, and their compiles
# are cached.
option(WR_SANITIZE "clang: AddressSanitizer and UndefinedBehaviorSanitizer, any report stops the program; builds the fuzz targets too" OFF)
if(WR_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WR_SANITIZE needs clang for libFuzzer (configure with CXX=clang++), found ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The standard headers nearly every file includes, and GoogleTest for the tests.
set(WR_STD_PRECOMPILED <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <vector>)
set(WR_TEST_PRECOMPILED ${WR_STD_PRECOMPILED} <filesystem> <set> <sstream> <gtest/gtest.h>)

# wr_precompile(TARGET): the standard headers, precompiled for the target.
function(wr_precompile target)
  if(WR_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${WR_STD_PRECOMPILED})
  endif()
endfunction()

# wr_test_code(TARGET [OPTIMISED]): test code, unoptimised unless OPTIMISED (for the few files
# whose cases play the game for minutes and spend most of the tests' time), with GoogleTest
# precompiled.
function(wr_test_code target)
  cmake_parse_arguments(arg "OPTIMISED" "" "" ${ARGN})
  if(NOT arg_OPTIMISED)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(WR_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${WR_TEST_PRECOMPILED})
  endif()
endfunction()

# Link-time optimisation, with gcc in the optimised trees (not the sanitizer tree, not the
# browser): the game's libraries and Box2D are compiled to objects that carry both gcc's
# intermediate code and machine code ("fat"), so that the game itself and the benchmarks that
# measure it are optimised across files at their link (wr_lto_link), while everything else
# that links the libraries (the tests, the test bed, the tools) links their machine code as
# it is, at the usual cost: every other link says -fno-lto, as gcc would otherwise optimise
# any link that meets intermediate code. The run frame is about 7 % quicker for it.
option(WR_LTO "gcc, optimised builds: link the game and its benchmarks with link-time optimisation" ON)
set(WR_LTO_ACTIVE OFF)
if(WR_LTO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WR_SANITIZE AND NOT EMSCRIPTEN
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(WR_LTO_ACTIVE ON)
  add_link_options(-fno-lto)
endif()

# wr_lto_objects(TARGET...): its objects carry the intermediate code too.
function(wr_lto_objects)
  if(WR_LTO_ACTIVE)
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    endforeach()
  endif()
endfunction()

# wr_lto_link(TARGET): an executable optimised across files at its link.
function(wr_lto_link target)
  if(WR_LTO_ACTIVE)
    target_link_options(${target} PRIVATE -flto=auto)
  endif()
endfunction()

