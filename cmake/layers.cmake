# The layers' include roots. The engine, the scenario language and the front ends compile
# against include folders that hold their own source folder and nothing else (a link to it in
# the build tree), so that none of their files can include a header of the game (src/state,
# src/run, ...) or of a layer above: such an include does not compile. The game, the mains,
# the tests and the tools include from src/ as a whole.
#
#   wr_layer_include(TARGET LAYER...)   LAYER is engine, scenario or frontends
set(WR_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)
foreach(layer engine scenario frontends)
  if(NOT IS_SYMLINK ${WR_LAYERS_DIR}/${layer}/${layer})
    file(MAKE_DIRECTORY ${WR_LAYERS_DIR}/${layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${WR_LAYERS_DIR}/${layer}/${layer} SYMBOLIC)
  endif()
endforeach()

function(wr_layer_include target)
  foreach(layer ${ARGN})
    target_include_directories(${target} PUBLIC ${WR_LAYERS_DIR}/${layer})
  endforeach()
endfunction()
