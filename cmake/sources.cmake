# The game's sources by library, the same for the native build and the browser build.
# Sources are taken per folder: a new file pair in one of these folders joins its library.

# The runtime (platform layer, without any front end) and the shared data model.
file(GLOB WR_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/state/*.cpp)
# The game's components, one folder per subsystem, and the one place that registers them.
file(GLOB WR_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/run/*.cpp ${CMAKE_SOURCE_DIR}/src/obstacles/*.cpp ${CMAKE_SOURCE_DIR}/src/skills/*.cpp
  ${CMAKE_SOURCE_DIR}/src/feedback/*.cpp ${CMAKE_SOURCE_DIR}/src/shop/*.cpp ${CMAKE_SOURCE_DIR}/src/menus/*.cpp
  ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
# The browser front end without the browser: built natively too, so its tests run here.
file(GLOB WR_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
# The sound synthesiser.
set(WR_SYNTH_SOURCES ${CMAKE_SOURCE_DIR}/tools/synth/synth.cpp ${CMAKE_SOURCE_DIR}/tools/synth/sounds.cpp)
