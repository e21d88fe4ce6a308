# One library per layer of the game, each linking only the layers below it; every compile of each checks
# that its includes reach no layer above (cmake/CheckLayers.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

# citybuilder_layer(NAME folders... LINKS lower-libraries...)
function(citybuilder_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS")
  citybuilder_sources(sources ${arg_FOLDERS})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  list(GET arg_FOLDERS 0 folder)
  citybuilder_check_layer(${name} ${folder})
endfunction()

citybuilder_layer(game_core FOLDERS core LINKS platform)
citybuilder_layer(game_services FOLDERS services LINKS game_core)
citybuilder_layer(game_render FOLDERS render LINKS game_services)
citybuilder_layer(game_simulation FOLDERS map buildings vehicles progression LINKS game_render)
citybuilder_layer(game_view FOLDERS hud dialogs LINKS game_simulation)
citybuilder_layer(game FOLDERS game LINKS game_view)
citybuilder_layer(game_content FOLDERS content LINKS game)
