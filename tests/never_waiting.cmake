# The rooms the browser build's asyncify leaves as they are never wait: run as
#   cmake -DLIST=src/apps/web/never_waits.txt -DSRC=src -P tests/never_waiting.cmake
# (the test NeverWaitingRooms). A function asyncify does not instrument must
# never be on the stack while the program waits for a click or for the
# folder, or the browser's program breaks at that wait. For every pattern
# "NAME::*" of the list, the rooms of src/ that declare namespace NAME are
# looked through: none of their files may include a header of the platform's
# waiting calls (input, keyboard, mouse driver, console, directory), open a
# file with dos_fopen (whose miss waits for the folder), ask the backend for
# the next event or publish the folder hook.
cmake_minimum_required(VERSION 3.21)

file(STRINGS "${LIST}" patterns)
file(GLOB_RECURSE sources "${SRC}/*.cpp" "${SRC}/*.h")
set(waits
  "#include \"dos/input.h\"" "#include \"dos/keyboard.h\"" "#include \"dos/mousedrv.h\""
  "#include \"dos/console.h\"" "#include \"dos/dosdir.h\"" "dos_fopen(" "next_event(" "folder_wanted")
set(faults "")
foreach(pattern IN LISTS patterns)
  if(NOT pattern MATCHES "^([A-Za-z_][A-Za-z_0-9]*)::\\*$")
    continue()
  endif()
  set(space ${CMAKE_MATCH_1})
  # The rooms (folders) that declare the namespace.
  set(rooms "")
  foreach(file IN LISTS sources)
    file(STRINGS "${file}" declares REGEX "^namespace ${space}( |$|\\{)")
    if(declares)
      get_filename_component(room "${file}" DIRECTORY)
      list(APPEND rooms "${room}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES rooms)
  if(NOT rooms)
    list(APPEND faults "${pattern}: no room of ${SRC} declares namespace ${space}")
    continue()
  endif()
  foreach(room IN LISTS rooms)
    file(GLOB room_files "${room}/*.cpp" "${room}/*.h")
    foreach(file IN LISTS room_files)
      file(READ "${file}" text)
      foreach(wait IN LISTS waits)
        string(FIND "${text}" "${wait}" at)
        if(at GREATER -1)
          file(RELATIVE_PATH shown "${SRC}" "${file}")
          list(APPEND faults "${shown} (namespace ${space}, left as it is by asyncify) has ${wait}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "a room the browser build takes as never waiting may wait:\n  ${shown}")
endif()
