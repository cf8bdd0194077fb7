# Box2D, built from its Debian source package into every tree (desktop, tests, sanitizers,
# benchmarks, browser) and linked statically, with its profiling clock left out: the
# `box2d` target. Included from the top-level CMakeLists.txt and cmake/web.cmake.
#
# WR_BOX2D_SOURCE names the unpacked source; scripts/install-deps.sh fetches it through apt
# (which checks the source package's signature) into build/deps/box2d-2.4.1.

set(WR_BOX2D_SOURCE "${CMAKE_SOURCE_DIR}/build/deps/box2d-2.4.1" CACHE PATH
    "Box2D's unpacked Debian source (scripts/install-deps.sh fetches it)")
if(NOT EXISTS "${WR_BOX2D_SOURCE}/src/CMakeLists.txt")
  message(FATAL_ERROR "no Box2D source in ${WR_BOX2D_SOURCE} (WR_BOX2D_SOURCE): run scripts/install-deps.sh, "
                      "which fetches Debian's source package there")
endif()
# The replacement below fits Box2D 2.4's b2Timer; another version may have another timer.
set(wr_box2d_timer "${WR_BOX2D_SOURCE}/src/common/b2_timer.cpp")
file(STRINGS "${WR_BOX2D_SOURCE}/include/box2d/b2_timer.h" wr_box2d_timer_decl REGEX "float GetMilliseconds\\(\\) const;")
file(STRINGS "${WR_BOX2D_SOURCE}/CMakeLists.txt" wr_box2d_version REGEX "project\\(box2d VERSION 2\\.4\\.")
if(NOT EXISTS "${wr_box2d_timer}" OR NOT wr_box2d_timer_decl OR NOT wr_box2d_version)
  message(FATAL_ERROR "${WR_BOX2D_SOURCE} is not Box2D 2.4 with its src/common/b2_timer.cpp and the b2Timer "
                      "third_party/box2d/timer_off.cpp replaces: see third_party/box2d/README.md")
endif()

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
# Static: the game carries its physics, and its package depends on no Box2D library.
set(wr_shared_libs_before "${BUILD_SHARED_LIBS}")
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${WR_BOX2D_SOURCE} box2d EXCLUDE_FROM_ALL SYSTEM)
set(BUILD_SHARED_LIBS "${wr_shared_libs_before}")

# The profiling clock out: Box2D's own b2_timer.cpp is not compiled, ours is in its place.
set_source_files_properties(${wr_box2d_timer} DIRECTORY ${WR_BOX2D_SOURCE}/src PROPERTIES HEADER_FILE_ONLY ON)
target_sources(box2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/timer_off.cpp)
