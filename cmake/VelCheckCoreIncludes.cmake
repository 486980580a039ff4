# Fails when a file of a standalone library includes a file of the engine outside what it may
# include, which would tie the library to the engine again. Run as a script:
#   cmake -DROOT=<Engine.Native> -DLIST=<file naming the library's files, one a line>
#         [-DALLOW=<file naming the files of the libraries below it>] [-DNAME=<library>] -P VelCheckCoreIncludes.cmake
# Every include is written from ROOT, so a quoted include that names a file under ROOT must name a
# file of the library or of ALLOW; since every file of the library is checked (and ALLOW's files
# are checked by their own run), this holds for the includes of includes as well.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED NAME)
  set(NAME core)
endif()
file(STRINGS ${LIST} _own)
set(_allowed ${_own})
if(DEFINED ALLOW)
  file(STRINGS ${ALLOW} _below)
  list(APPEND _allowed ${_below})
endif()
set(_bad "")
foreach(_file IN LISTS _own)
  file(STRINGS ${ROOT}/${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _include "${_line}")
    if(EXISTS ${ROOT}/${_include} AND NOT _include IN_LIST _allowed)
      string(APPEND _bad "  ${_file} includes ${_include}\n")
    endif()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "${NAME} files include files outside what vel_${NAME} may include (Engine.Native/CMakeLists.txt lists its files):\n${_bad}")
endif()
list(LENGTH _own _count)
message(STATUS "${_count} ${NAME} files include only files they may")
