# The layer rule, checked on every compile from the compiler's own dependency file, so every include form
# counts: angle brackets, "./" paths, includes reached through another header.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)

# citybuilder_check_layer(TARGET folder): every compile of TARGET fails when its translation unit reaches a
# header in a folder of a layer above the one holding `folder`.
function(citybuilder_check_layer target folder)
  set(above)
  set(found FALSE)
  foreach(layer IN LISTS citybuilder_layers)
    string(REPLACE "," ";" folders "${layer}")
    if(found)
      list(APPEND above ${folders})
    elseif(folder IN_LIST folders)
      set(found TRUE)
      set(own "${layer}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "citybuilder_check_layer: ${folder} is in no layer of cmake/LayerOrder.cmake")
  endif()
  if(NOT above)
    return()
  endif()
  list(JOIN above "," above)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher)
  endif()
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
               ${CMAKE_SOURCE_DIR}/cmake/check-layer-includes ${CMAKE_SOURCE_DIR} "${own}" "${above}" --
               ${launcher})
endfunction()
