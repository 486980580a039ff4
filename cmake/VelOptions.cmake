# Compiler warnings and sanitizer flags shared by every target of the project.
add_library(vel_options INTERFACE)
# Every preset builds with warnings as errors; a developer trying a newer compiler, whose new
# warnings are not fixed yet, can turn that off for a build folder.
option(VEL_WARNINGS_AS_ERRORS "Build with -Werror" ON)
target_compile_options(vel_options INTERFACE -Wall -Wextra -Wno-unused-parameter
  $<$<BOOL:${VEL_WARNINGS_AS_ERRORS}>:-Werror>)
target_compile_definitions(vel_options INTERFACE $<$<CONFIG:Debug>:VEL_DEBUG=1>)
# SDL2's compile flags define _REENTRANT; every target defines it too, so that one precompiled
# header serves the test programs of the core library and of the engine alike.
target_compile_definitions(vel_options INTERFACE _REENTRANT)
# Debug information names folders relative to the source root, so that objects built in another
# clone are the same bytes (and the compiler cache can share them).
target_compile_options(vel_options INTERFACE -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
# Source paths that reach the log (__FILE__ in assertions and enter/exit lines) are written from the
# source root, "Engine.Native/Code/...", whether the compiler is given a source by its absolute path
# or, through ccache (CCACHE_BASEDIR), by its path from the build folder. Only __FILE__ is remapped:
# debug information keeps the names above, which a debugger resolves against the build folder.
target_compile_options(vel_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
file(RELATIVE_PATH _vel_source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" _vel_source_from_build "${_vel_source_from_build}")
if(NOT _vel_source_from_build STREQUAL "")
  target_compile_options(vel_options INTERFACE -fmacro-prefix-map=${_vel_source_from_build}/=)
endif()

# The engine's libraries as shared libraries: each test program, benchmark and tool then holds only
# its own code instead of a whole sanitized engine (a hundred megabytes apiece), which keeps a
# build folder small and its many links fast. The checking builds turn it on; the game's release
# build links statically.
option(VEL_SHARED_LIBS "Build the engine's libraries as shared libraries" OFF)
if(VEL_SHARED_LIBS)
  set(VEL_LIBRARY_TYPE SHARED)
  # Each library binds its calls of its own functions inside itself when it is linked. Otherwise the
  # dynamic linker would bind them to a program's copy wherever the program compiles the same inline
  # or template function (the test programs' -O0 copies, in the optimized build), and the tests
  # would no longer run the engine as the game's static link does. Functions only: type
  # information, virtual tables and statics keep one object across the libraries and the programs.
  # The only shared libraries of the project are the engine's (the ctest entry engine.bindings
  # checks what the programs of a build bind).
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
else()
  set(VEL_LIBRARY_TYPE STATIC)
endif()

# lld links the many test programs several times faster than the default linker.
find_program(VEL_LLD ld.lld)
if(VEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(VEL_SANITIZE STREQUAL "address")
  set(_vel_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(VEL_SANITIZE STREQUAL "thread")
  set(_vel_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT VEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VEL_SANITIZE must be empty, address or thread")
endif()

if(VEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang")
  endif()
  # The engine is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  # Undefined behaviour stops the run like a crash does, so the fuzzer keeps the input that led to
  # it (a report that only prints would let the run go on and the input be lost).
  list(APPEND _vel_san -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
endif()

# The engine's libraries may be optimised on their own in a sanitizer build (the asan preset: -O1),
# which runs the tests' engine code several times faster while the test programs, whose code
# generation dominates the build, stay at -O0. GCC's sanitizer instrumentation misleads the warnings
# that follow values through optimised code (false reports in <regex>, <functional> and snprintf
# calls): those are left to the optimized build, which compiles the same code with them.
set(VEL_ENGINE_OPTIMIZE "" CACHE STRING "Optimisation flag of the engine libraries in a sanitizer build (-O1)")
add_library(vel_engine_options INTERFACE)
if(VEL_ENGINE_OPTIMIZE AND _vel_san)
  target_compile_options(vel_engine_options INTERFACE ${VEL_ENGINE_OPTIMIZE} -fno-optimize-sibling-calls)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(vel_engine_options INTERFACE -Wno-maybe-uninitialized -Wno-format-truncation
      -Wno-format-overflow -Wno-stringop-overflow -Wno-stringop-overread -Wno-stringop-truncation
      -Wno-array-bounds -Wno-restrict -Wno-nonnull -Wno-free-nonheap-object -Wno-use-after-free
      -Wno-dangling-pointer)
  endif()
endif()

# The test programs' own code (their fixtures, GoogleTest's assertions and the test support), and
# the tools' and benchmarks' own code, may be compiled at other levels than the libraries (the
# optimized preset: the test programs at -O0, the tools and benchmarks at -O1): the engine the
# tests, tools and benchmarks run keeps the game's flags, while their own files, three quarters of
# that build, compile faster, nearly all of their time being code generation. A sanitizer build
# leaves its test programs and tools at -O0.
set(VEL_TEST_OPTIMIZE "" CACHE STRING "Optimisation flag of the test programs' own code (-O0)")
add_library(vel_test_options INTERFACE)
if(VEL_TEST_OPTIMIZE AND NOT _vel_san)
  target_compile_options(vel_test_options INTERFACE ${VEL_TEST_OPTIMIZE})
endif()
set(VEL_PROGRAM_OPTIMIZE "" CACHE STRING "Optimisation flag of the tools' and benchmarks' own code (-O1)")
add_library(vel_program_options INTERFACE)
if(VEL_PROGRAM_OPTIMIZE AND NOT _vel_san)
  target_compile_options(vel_program_options INTERFACE ${VEL_PROGRAM_OPTIMIZE})
endif()

if(_vel_san)
  target_compile_options(vel_options INTERFACE ${_vel_san})
  target_link_options(vel_options INTERFACE ${_vel_san})
endif()
