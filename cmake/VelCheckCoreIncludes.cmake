# Fails when a file of vel_core includes a file of the engine outside vel_core, which would tie the
# core to the engine again (or, with LIBRARY set, a file of that library one outside it). Run as a
# script:
#   cmake -DROOT=<Engine.Native> -DLIST=<file naming the files, one a line> [-DLIBRARY=<name>] -P VelCheckCoreIncludes.cmake
# Every include is written from ROOT, so a quoted include that names a file under ROOT must name a
# listed file; since every listed file is checked, this holds for the includes of includes as well.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LIST} _core)
set(_bad "")
foreach(_file IN LISTS _core)
  file(STRINGS ${ROOT}/${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _include "${_line}")
    if(EXISTS ${ROOT}/${_include} AND NOT _include IN_LIST _core)
      string(APPEND _bad "  ${_file} includes ${_include}\n")
    endif()
  endforeach()
endforeach()
if(NOT LIBRARY)
  set(LIBRARY vel_core)
endif()
if(_bad)
  message(FATAL_ERROR "files of ${LIBRARY} include files outside it (Engine.Native/CMakeLists.txt lists them):\n${_bad}")
endif()
list(LENGTH _core _count)
message(STATUS "${_count} files of ${LIBRARY} include only each other")
