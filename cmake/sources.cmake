# The game's sources by library, the same for the native build and the browser build.
# Sources are taken per folder: a new file pair in one of these folders joins its library.
set(WR_SRC ${CMAKE_SOURCE_DIR}/src)

# The engine: runtime, data, saves, what front ends share and how a session runs.
file(GLOB_RECURSE WR_ENGINE_SOURCES CONFIGURE_DEPENDS ${WR_SRC}/engine/*.cpp)
# The scenario language: scripts, their commands and expressions.
file(GLOB WR_SCENARIO_SOURCES CONFIGURE_DEPENDS ${WR_SRC}/scenario/*.cpp)
# The game's components, one folder per subsystem, and the one place that registers them.
file(GLOB WR_GAME_SOURCES CONFIGURE_DEPENDS
  ${WR_SRC}/state/*.cpp ${WR_SRC}/run/*.cpp ${WR_SRC}/obstacles/*.cpp ${WR_SRC}/skills/*.cpp
  ${WR_SRC}/feedback/*.cpp ${WR_SRC}/shop/*.cpp ${WR_SRC}/menus/*.cpp
  ${WR_SRC}/game/*.cpp)
# The front ends. The browser's is built natively too (without the browser), so its tests run here.
file(GLOB WR_WEB_SOURCES CONFIGURE_DEPENDS ${WR_SRC}/frontends/web/*.cpp)
file(GLOB WR_HEADLESS_SOURCES CONFIGURE_DEPENDS ${WR_SRC}/frontends/headless/*.cpp)
file(GLOB WR_SDL_SOURCES CONFIGURE_DEPENDS ${WR_SRC}/frontends/sdl/*.cpp)
# The sound synthesiser.
set(WR_SYNTH_SOURCES ${CMAKE_SOURCE_DIR}/tools/synth/synth.cpp ${CMAKE_SOURCE_DIR}/tools/synth/sounds.cpp)
