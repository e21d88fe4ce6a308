# One library per layer of the game, each linking only the layers below it, and a check before any of
# them builds that no file includes a layer above its own.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)

set(layer_sources)
foreach(layer IN LISTS citybuilder_layers)
  string(REPLACE "," ";" folders "${layer}")
  citybuilder_sources(found ${folders})
  list(APPEND layer_sources ${found})
endforeach()
set(layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(OUTPUT ${layer_stamp}
                   COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${layer_stamp}
                           -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                   DEPENDS ${layer_sources} ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                           ${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake
                   COMMENT "Checking that no include goes up a layer")
add_custom_target(layer_check DEPENDS ${layer_stamp})

# citybuilder_layer(NAME folders... LINKS lower-libraries...)
function(citybuilder_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS")
  citybuilder_sources(sources ${arg_FOLDERS})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  add_dependencies(${name} layer_check)
endfunction()

citybuilder_layer(game_core FOLDERS core LINKS platform)
citybuilder_layer(game_services FOLDERS services LINKS game_core)
citybuilder_layer(game_render FOLDERS render LINKS game_services)
citybuilder_layer(game_simulation FOLDERS map buildings vehicles progression LINKS game_render)
citybuilder_layer(game_view FOLDERS hud dialogs LINKS game_simulation)
citybuilder_layer(game FOLDERS game LINKS game_view)
citybuilder_layer(game_content FOLDERS content LINKS game)
