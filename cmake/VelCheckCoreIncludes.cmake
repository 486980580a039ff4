# Fails when a file of vel_core includes a file of the engine outside vel_core, which would tie the
# core to the engine again. Run as a script:
#   cmake -DROOT=<Engine.Native> -DLIST=<file naming the core files, one a line> -P VelCheckCoreIncludes.cmake
# Every include is written from ROOT, so a quoted include that names a file under ROOT must name a
# core file; since every core file is checked, this holds for the includes of includes as well.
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
if(_bad)
  message(FATAL_ERROR "core files include files outside vel_core (Engine.Native/CMakeLists.txt lists the core):\n${_bad}")
endif()
list(LENGTH _core _count)
message(STATUS "${_count} core files include only core files")
