# The browser build, configured with emcmake (scripts/build-web.sh does it all):
#   build-web/site/       the page to serve: index.html, its scripts, the game's module
#                         (whisker-run.js/.wasm/.data), the synthesiser module for the sound
#                         worker (wr-synth.js/.wasm), the font, icons, manifest, service worker
#   build-web/test-site/  the same page with the test build of the module, which adds the
#                         hooks the browser tests read the game's state through
# Box2D is built from its Debian source package, as in every tree (third_party/box2d/);
# nlohmann-json is header-only and taken from the system's headers.

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
# The game throws and catches (guarded component calls): the browser's own exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

include(${CMAKE_SOURCE_DIR}/third_party/box2d/box2d.cmake)

# Only the JSON library from the system's include folder, not the rest of its headers.
set(WR_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WR_HOST_INCLUDE})
if(NOT EXISTS ${WR_HOST_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${WR_HOST_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(wr_json INTERFACE)
target_include_directories(wr_json SYSTEM INTERFACE ${WR_HOST_INCLUDE})

add_library(wr_engine STATIC ${WR_ENGINE_SOURCES})
wr_layer_include(wr_engine engine)
target_link_libraries(wr_engine PUBLIC wr_warnings PRIVATE box2d wr_json)
add_library(wr_game STATIC ${WR_GAME_SOURCES})
target_include_directories(wr_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(wr_game PUBLIC wr_engine)
add_library(wr_web STATIC ${WR_WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/js_host.cpp)
wr_layer_include(wr_web frontends)
target_link_libraries(wr_web PUBLIC wr_engine)

find_program(WR_RSVG rsvg-convert REQUIRED)
find_program(WR_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

set(WR_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WR_TEST_SITE_DIR ${CMAKE_BINARY_DIR}/test-site)
file(GLOB_RECURSE WR_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)

# The first scene a first visit shows and its pictures, for the page to prepare while the
# module downloads: written by the game itself, run in node at build time.
add_executable(wr-first-scene ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/first_scene_main.cpp)
target_link_libraries(wr-first-scene PRIVATE wr_web wr_game)
target_link_options(wr-first-scene PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -O0)  # run once by the build: not worth optimising at the link
set_target_properties(wr-first-scene PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
find_program(WR_NODE_BUILD NAMES node nodejs REQUIRED)
set(WR_FIRST_SCENE ${CMAKE_BINARY_DIR}/first_scene.json)
add_custom_command(OUTPUT ${WR_FIRST_SCENE}
  # Without fetch, the old glue reads its .wasm as a file (it cannot fetch a path).
  COMMAND ${WR_NODE_BUILD} --no-experimental-fetch $<TARGET_FILE:wr-first-scene> ${CMAKE_SOURCE_DIR}/data > ${WR_FIRST_SCENE}.new
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WR_FIRST_SCENE}.new ${WR_FIRST_SCENE}
  DEPENDS wr-first-scene ${WR_DATA_FILES}
  COMMENT "Listing the first scene's pictures"
  VERBATIM)
add_custom_target(wr_first_scene DEPENDS ${WR_FIRST_SCENE})

# The module's data package holds the scenes, the templates and the first scene's pictures;
# the other pictures come after the first frame (whisker-run-art.json): a first visit on a
# slow link waits for 18 KB of data instead of 88 KB.
set(WR_DATA_PACKAGE ${CMAKE_BINARY_DIR}/data-package)
set(WR_REST_ART ${CMAKE_BINARY_DIR}/whisker-run-art.json)
add_custom_command(OUTPUT ${WR_DATA_PACKAGE}.stamp ${WR_REST_ART}
  COMMAND ${WR_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/split_data.py ${CMAKE_SOURCE_DIR}/data ${WR_FIRST_SCENE}
          ${WR_DATA_PACKAGE} ${WR_REST_ART}
  COMMAND ${CMAKE_COMMAND} -E touch ${WR_DATA_PACKAGE}.stamp
  DEPENDS ${WR_FIRST_SCENE} ${WR_DATA_FILES} ${CMAKE_SOURCE_DIR}/tools/web/split_data.py
  COMMENT "Splitting the data: the module's package and the pictures that come later"
  VERBATIM)
add_custom_target(wr_data_package DEPENDS ${WR_DATA_PACKAGE}.stamp ${WR_REST_ART})

set(WR_PAGE_EXPORTS _wr_start,_wr_resize,_wr_tick,_wr_rest,_wr_key,_wr_pointer,_wr_hidden,_wr_redraw,_wr_keep_damaged,_wr_touch_device,_wr_settle,_wr_scene,_wr_scenes,_wr_scene_pictures,_wr_art_added,_malloc,_free)
set(WR_PAGE_LINK
  -sMODULARIZE=1 -sEXPORT_NAME=createWhiskerRun -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString
  "--preload-file" "${WR_DATA_PACKAGE}@/data"
  # Minified glue (the build type's -g1 would keep its whitespace): 3 KB less to download as
  # brotli, and less for the page to parse on a first visit.
  -g0)

# The page's module; its entry points are in page_main.cpp.
add_executable(whisker-run ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/page_main.cpp)
target_link_libraries(whisker-run PRIVATE wr_web wr_game)
target_link_options(whisker-run PRIVATE ${WR_PAGE_LINK} -sEXPORTED_FUNCTIONS=${WR_PAGE_EXPORTS})
set_target_properties(whisker-run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WR_SITE_DIR} LINK_DEPENDS ${WR_DATA_PACKAGE}.stamp)
add_dependencies(whisker-run wr_data_package)

# The same with the test hooks.
add_executable(whisker-run-test ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/page_main.cpp
  ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/test_hook.cpp)
target_link_libraries(whisker-run-test PRIVATE wr_web wr_game wr_json)
target_link_options(whisker-run-test PRIVATE ${WR_PAGE_LINK}
  -sEXPORTED_FUNCTIONS=${WR_PAGE_EXPORTS},_wr_test_state,_wr_test_object,_wr_test_run_frames,_wr_test_drawn,_wr_test_load_scene)
set_target_properties(whisker-run-test PROPERTIES OUTPUT_NAME whisker-run RUNTIME_OUTPUT_DIRECTORY ${WR_TEST_SITE_DIR}
  LINK_DEPENDS ${WR_DATA_PACKAGE}.stamp)
add_dependencies(whisker-run-test wr_data_package)

# The synthesiser for the page's sound worker.
add_executable(wr-synth-web ${WR_SYNTH_SOURCES} ${CMAKE_SOURCE_DIR}/src/frontends/web/emscripten/synth_exports.cpp)
target_include_directories(wr-synth-web PRIVATE ${CMAKE_SOURCE_DIR}/tools/synth)
target_link_libraries(wr-synth-web PRIVATE wr_warnings)
target_link_options(wr-synth-web PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=createWhiskerSynth -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_wr_synth_render,_wr_synth_name,_wr_synth_samples,_wr_synth_length,_wr_synth_rate)
set_target_properties(wr-synth-web PROPERTIES OUTPUT_NAME wr-synth RUNTIME_OUTPUT_DIRECTORY ${WR_SITE_DIR})

# The page's own files, the font, the icons and the service worker's file list, into both
# site folders.
add_custom_target(wr_site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DSITE=${WR_SITE_DIR} -DTEST_SITE=${WR_TEST_SITE_DIR}
          -DRSVG=${WR_RSVG} -DPYTHON=${WR_PYTHON} -DFIRST_SCENE=${WR_FIRST_SCENE} -DREST_ART=${WR_REST_ART}
          -P ${CMAKE_SOURCE_DIR}/cmake/assemble_site.cmake
  DEPENDS whisker-run whisker-run-test wr-synth-web wr_first_scene wr_data_package
  COMMENT "Putting the page together in ${WR_SITE_DIR} and ${WR_TEST_SITE_DIR}"
  VERBATIM)

# The browser tests (label web): each file of tests/web in headless Chromium through
# playwright-core, on the test site, after one `npm ci` of the version its lock file names.
# They run one at a time: the page's test drives a browser that plays in real time.
find_program(WR_NODE node)
find_program(WR_NPM npm)
if(WR_NODE AND WR_NPM)
  enable_testing()
  set(WR_WEB_TESTS ${CMAKE_SOURCE_DIR}/tests/web)
  add_test(NAME web.modules COMMAND ${WR_NPM} ci --no-audit --no-fund --loglevel=error WORKING_DIRECTORY ${WR_WEB_TESTS})
  set_tests_properties(web.modules PROPERTIES LABELS web FIXTURES_SETUP wr_web_modules)
  file(GLOB WR_WEB_TEST_FILES CONFIGURE_DEPENDS ${WR_WEB_TESTS}/*.test.mjs)
  foreach(file ${WR_WEB_TEST_FILES})
    get_filename_component(name ${file} NAME_WE)
    add_test(NAME web.${name} COMMAND ${WR_NODE} --test ${file} WORKING_DIRECTORY ${WR_WEB_TESTS})
    set_tests_properties(web.${name} PROPERTIES LABELS web FIXTURES_REQUIRED wr_web_modules RUN_SERIAL ON
      ENVIRONMENT "WR_TEST_SITE=${WR_TEST_SITE_DIR}")
  endforeach()
endif()
