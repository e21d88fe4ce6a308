# Run as a script before the game's libraries build: fails, naming each file and line, when a file
# includes a folder of a layer above its own. Linking alone cannot catch this, since every header is found
# through the repository root.
#   cmake -DSOURCE_DIR=<repo> -DSTAMP=<file> -P CheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)

set(upper_folders)
foreach(layer IN LISTS citybuilder_layers)
  string(REPLACE "," ";" folders "${layer}")
  list(APPEND upper_folders ${folders})
endforeach()

set(violations)
foreach(layer IN LISTS citybuilder_layers)
  string(REPLACE "," ";" folders "${layer}")
  # What stays in upper_folders after removing this layer's folders lies above it.
  list(REMOVE_ITEM upper_folders ${folders})
  if(NOT upper_folders)
    break()
  endif()
  list(JOIN upper_folders "|" above)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND violations "${rel}: ${line}")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that go up a layer (call up through a port instead):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
