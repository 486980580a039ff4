# Helpers that turn the folder layout into targets, so that adding a source, test, benchmark,
# tool or fuzz target is only a matter of adding a file in the right folder.

# Test sources are compiled in batches of this many files of one folder (one translation unit
# per batch), which spares most of the repeated parsing of GoogleTest and the engine headers.
set(VEL_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch (0 turns batching off)")
# The engine's sources are compiled the same way, in batches of this many files of one folder.
set(VEL_UNITY_BATCH 12 CACHE STRING "Engine sources per unity batch (0 turns batching off)")

# Compiles the .cpp sources of `target` in batches of at most `batch` files of one folder (one
# translation unit per batch, named after its folder), which spares most of the repeated parsing of
# the standard, GoogleTest and engine headers and the repeated code generation of their inline
# functions. Batching by folder keeps a new file from reshuffling the batches of other folders.
# Each batch is a generated source that includes its files by their path from the source root:
# CMake's own unity files name them by absolute path, so a clone in another folder could not share
# their compiler-cache entries. Names private to a file (anonymous namespaces, statics) must
# therefore be unique within its folder.
function(vel_unity_batches target batch)
  if(batch LESS_EQUAL 0)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  list(SORT _sources)
  # Sorted paths may leave a folder and come back to it (a subfolder sorts between its files), so
  # each folder keeps its own batch count.
  set(_batches "")
  set(_folder "")
  set(_content "")
  set(_in_batch 0)
  list(APPEND _sources "<end>")
  foreach(_s IN LISTS _sources)
    set(_rel "")
    set(_dir "<end>")
    if(NOT _s STREQUAL "<end>")
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_s})
      get_filename_component(_dir ${_rel} DIRECTORY)
    endif()
    if(_in_batch GREATER 0 AND (NOT _dir STREQUAL _folder OR _in_batch EQUAL batch))
      string(REGEX REPLACE "[^A-Za-z0-9]" "_" _tag "${_folder}")
      if(NOT DEFINED _next_${_tag})
        set(_next_${_tag} 0)
      endif()
      set(_out ${CMAKE_CURRENT_BINARY_DIR}/Unity/${target}/${_tag}_${_next_${_tag}}.cpp)
      math(EXPR _next_${_tag} "${_next_${_tag}} + 1")
      file(CONFIGURE OUTPUT ${_out} CONTENT "// A batch of sources compiled as one unit (generated).\n${_content}")
      list(APPEND _batches ${_out})
      set(_content "")
      set(_in_batch 0)
    endif()
    set(_folder ${_dir})
    if(NOT _s STREQUAL "<end>")
      string(APPEND _content "#include \"${_rel}\"\n")
      math(EXPR _in_batch "${_in_batch} + 1")
    endif()
  endforeach()
  list(REMOVE_ITEM _sources "<end>")
  set_source_files_properties(${_sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_batches})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Runs a test program as one ctest entry: the whole program in one process, each test case still
# named in its output and in its XML report under <build>/test-results/. With VEL_DISCOVER_TESTS
# each test case is its own ctest entry instead (for a developer who wants `ctest -R Case`).
option(VEL_DISCOVER_TESTS "One ctest entry per test case instead of per test program" OFF)
set(VEL_TEST_RESULTS_DIR ${PROJECT_BINARY_DIR}/test-results)

function(vel_register_test_program name labels)
  set(_env "VEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(VEL_DISCOVER_TESTS)
    set(_props ENVIRONMENT "${_env}")
    if(labels)
      list(APPEND _props LABELS ${labels})
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
    return()
  endif()
  # A program split into shards is that many ctest entries, <name>.0, <name>.1, ..., each running
  # its share of the test cases (GoogleTest's sharding) and writing its own report.
  set(_shards 1)
  if(DEFINED VEL_TEST_SHARDS_${name})
    set(_shards ${VEL_TEST_SHARDS_${name}})
  endif()
  set(_entries "")
  if(_shards GREATER 1)
    math(EXPR _last "${_shards} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}.${_i} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
      set_tests_properties(${name}.${_i} PROPERTIES
        ENVIRONMENT "${_env};GTEST_OUTPUT=xml:${VEL_TEST_RESULTS_DIR}/${name}.${_i}.xml;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}")
      list(APPEND _entries ${name}.${_i})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${_env};GTEST_OUTPUT=xml:${VEL_TEST_RESULTS_DIR}/${name}.xml")
    set(_entries ${name})
  endif()
  set_tests_properties(${_entries} PROPERTIES TIMEOUT 1200)
  # A fresh build folder has no timings of its own yet: the long programs' measured cost starts
  # them first, so that none of them is left to run alone at the end of a parallel run.
  if(DEFINED VEL_TEST_COST_${name})
    math(EXPR _cost "${VEL_TEST_COST_${name}} / ${_shards}")
    set_tests_properties(${_entries} PROPERTIES COST ${_cost})
  endif()
  if(labels)
    set_tests_properties(${_entries} PROPERTIES LABELS ${labels})
  endif()
endfunction()

# Records the cost (seconds one run takes in the asan build, as measured) of a long test program
# and the number of shards it is split into: vel_long_test(<program> <seconds> [<shards>]).
macro(vel_long_test name seconds)
  set(VEL_TEST_COST_${name} ${seconds})
  if(${ARGC} GREATER 2)
    set(VEL_TEST_SHARDS_${name} ${ARGV2})
  endif()
endmacro()

# Sets `out` to the library the test source `file` needs: "engine" when it includes a file of
# Engine.Native outside VEL_CORE_FILES and the lists of the standalone libraries, itself or through
# the headers of tests/ that it includes (and the support sources beside them, which are linked with
# it), or files of two standalone libraries; "model" when it reaches the model runtime or its writer
# (VEL_MODEL_FILES, VEL_MODEL_WRITER_FILES) and nothing else of the engine; "audioengine" when it
# reaches the audio layer (VEL_AUDIOENGINE_FILES) and nothing else; "core" otherwise. Core files
# include only core files and the standalone libraries only their own and core files (the ctest
# entries core.includes, model.includes and audioengine.includes check that), so the walk stops at
# Engine.Native.
function(_vel_test_library root file out)
  set(_engine_root ${PROJECT_SOURCE_DIR}/Engine.Native)
  set(_kind core)
  set(_pending ${file})
  set(_seen "")
  while(_pending)
    list(POP_FRONT _pending _current)
    if(_current IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_current})
    get_filename_component(_dir ${_current} DIRECTORY)
    file(STRINGS ${_current} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _include "${_line}")
      set(_local "")
      if(EXISTS ${_dir}/${_include})
        set(_local ${_dir}/${_include})
      elseif(EXISTS ${root}/${_include})
        set(_local ${root}/${_include})
      elseif(EXISTS ${_engine_root}/${_include} AND NOT _include IN_LIST VEL_CORE_FILES)
        set(_needs engine)
        if(_include IN_LIST VEL_MODEL_FILES OR _include IN_LIST VEL_MODEL_WRITER_FILES)
          set(_needs model)
        elseif(_include IN_LIST VEL_AUDIOENGINE_FILES)
          set(_needs audioengine)
        endif()
        if(_needs STREQUAL "engine" OR (NOT _kind STREQUAL "core" AND NOT _kind STREQUAL _needs))
          set(${out} engine PARENT_SCOPE)
          return()
        endif()
        set(_kind ${_needs})
      endif()
      if(_local)
        get_filename_component(_local ${_local} ABSOLUTE)
        list(APPEND _pending ${_local})
        string(REGEX REPLACE "\\.h$" ".cpp" _beside ${_local})
        if(NOT _beside STREQUAL _local AND EXISTS ${_beside})
          list(APPEND _pending ${_beside})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${_kind} PARENT_SCOPE)
endfunction()

# One test program per folder under tests/ that holds *Test.cpp files and per library its tests
# need: the tests that need only vel_core link only vel_core, those of the model runtime only it
# and its writer, those of the audio layer only vel_audioengine, so that the build proves each
# stands alone; the others link vel_engine. A folder with tests of several kinds has a program per
# kind, the engine's test_<folder> and the others test_<folder>_<kind>. Files named *ConcurrencyTest.cpp go into programs of
# their own labelled `concurrency` (run under TSan).
function(vel_add_test_areas root)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*Test.cpp)
  set(_areas "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_dir ${_t} DIRECTORY)
    list(APPEND _areas ${_dir})
  endforeach()
  list(REMOVE_DUPLICATES _areas)
  set(_lib_core vel_core)
  set(_lib_model vel_model_writer)
  set(_lib_audioengine vel_audioengine)
  set(_lib_engine vel_test_support_engine)
  foreach(_area IN LISTS _areas)
    file(GLOB _files CONFIGURE_DEPENDS ${root}/${_area}/*Test.cpp)
    foreach(_kind core model audioengine engine)
      set(_${_kind}_plain "")
      set(_${_kind}_conc "")
    endforeach()
    set(_kinds "")
    foreach(_f IN LISTS _files)
      _vel_test_library(${root} ${_f} _kind)
      list(APPEND _kinds ${_kind})
      if(_f MATCHES "ConcurrencyTest\\.cpp$")
        list(APPEND _${_kind}_conc ${_f})
      else()
        list(APPEND _${_kind}_plain ${_f})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _kinds)
    list(LENGTH _kinds _kind_count)
    string(REPLACE "/" "_" _name ${_area})
    foreach(_kind core model audioengine engine)
      set(_program test_${_name})
      if(_kind_count GREATER 1 AND NOT _kind STREQUAL "engine")
        set(_program test_${_name}_${_kind})
      endif()
      if(_${_kind}_plain AND NOT VEL_CONCURRENCY_ONLY)
        _vel_test_program(${_program} "${_${_kind}_plain}" ${_lib_${_kind}} "")
      endif()
      if(_${_kind}_conc)
        _vel_test_program(${_program}_concurrency "${_${_kind}_conc}" ${_lib_${_kind}} "concurrency")
      endif()
    endforeach()
  endforeach()
endfunction()

# Records the programs a test program may start: every quoted name ("GameRun", "Orvane2") in its
# test files and in the other sources and headers of their folders. vel_add_started_programs()
# later makes the test program depend on those of them that are tools or the game, so that a build
# of the tests builds each tool they start even where the tools are left out of the default build
# (VEL_TESTED_TOOLS_ONLY).
function(_vel_record_started_programs name files)
  set(_scan ${files})
  foreach(_f IN LISTS files)
    get_filename_component(_dir ${_f} DIRECTORY)
    file(GLOB _beside ${_dir}/*.h ${_dir}/*.cpp)
    list(FILTER _beside EXCLUDE REGEX "Test\\.cpp$")
    list(APPEND _scan ${_beside})
  endforeach()
  list(REMOVE_DUPLICATES _scan)
  set(_names "")
  foreach(_f IN LISTS _scan)
    file(STRINGS ${_f} _lines REGEX "\"[A-Z][A-Za-z0-9]+\"")
    string(REGEX MATCHALL "\"[A-Z][A-Za-z0-9]+\"" _quoted "${_lines}")
    list(APPEND _names ${_quoted})
  endforeach()
  list(TRANSFORM _names REPLACE "\"" "")
  list(REMOVE_DUPLICATES _names)
  set_property(GLOBAL APPEND PROPERTY VEL_TEST_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY VEL_STARTED_BY_${name} ${_names})
endfunction()

# Makes every test program depend on the tools (and the game) its sources name; called once every
# tool is defined.
function(vel_add_started_programs)
  get_property(_programs GLOBAL PROPERTY VEL_TEST_PROGRAMS)
  get_property(_tools GLOBAL PROPERTY VEL_TOOLS)
  list(APPEND _tools Orvane2)
  foreach(_program IN LISTS _programs)
    get_property(_names GLOBAL PROPERTY VEL_STARTED_BY_${_program})
    foreach(_n IN LISTS _names)
      if(_n IN_LIST _tools AND TARGET ${_n})
        add_dependencies(${_program} ${_n})
      endif()
    endforeach()
  endforeach()
endfunction()

function(_vel_test_program name files lib labels)
  add_executable(${name} ${files})
  _vel_record_started_programs(${name} "${files}")
  target_link_libraries(${name} PRIVATE vel_test_support ${lib} GTest::gtest GTest::gmock vel_test_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # The support library's precompiled header (GoogleTest and the standard library) serves every
  # test program: they share its compiler flags.
  target_precompile_headers(${name} REUSE_FROM vel_test_support)
  vel_unity_batches(${name} ${VEL_TEST_UNITY_BATCH})
  vel_register_test_program(${name} "${labels}")
endfunction()

# Every tests/Fuzz/<Name>Fuzz.cpp is one fuzz target over the corpus tests/data/fuzz/<Name>/.
# In the clang fuzz build it becomes a libFuzzer program for real fuzzing (scripts/fuzz); in the
# test builds a small driver of our own replays the corpus through it once, as one ctest entry.
function(vel_add_fuzz_targets root)
  file(GLOB _fuzzers CONFIGURE_DEPENDS ${root}/Fuzz/*Fuzz.cpp)
  # A target may start the real renderer headless (tests/Support/HeadlessRenderer.h); the test
  # builds compile it once for the test programs and the fuzz targets.
  if(TARGET vel_test_headless)
    add_library(vel_fuzz_support STATIC $<TARGET_OBJECTS:vel_test_headless> $<TARGET_OBJECTS:vel_test_scoped_env>)
  else()
    add_library(vel_fuzz_support STATIC ${root}/Support/HeadlessRenderer.cpp ${root}/Support/ScopedEnv.cpp)
  endif()
  target_include_directories(vel_fuzz_support PUBLIC ${root})
  target_link_libraries(vel_fuzz_support PUBLIC vel_engine)
  if(NOT VEL_FUZZ)
    # The replay driver, compiled once for every target.
    add_library(vel_fuzz_replay OBJECT ${root}/Fuzz/Replay/FuzzReplayMain.cpp)
    target_link_libraries(vel_fuzz_replay PRIVATE vel_options)
  endif()
  foreach(_f IN LISTS _fuzzers)
    get_filename_component(_base ${_f} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" _name ${_base})
    set(_corpus ${root}/data/fuzz/${_name})
    add_executable(fuzz_${_name} ${_f})
    # A target over a standalone library names it in VEL_FUZZ_LIBRARY_<Name> and links only that.
    if(DEFINED VEL_FUZZ_LIBRARY_${_name})
      target_include_directories(fuzz_${_name} PRIVATE ${root})
      target_link_libraries(fuzz_${_name} PRIVATE ${VEL_FUZZ_LIBRARY_${_name}})
    else()
      target_link_libraries(fuzz_${_name} PRIVATE vel_fuzz_support)
    endif()
    set_target_properties(fuzz_${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    if(VEL_FUZZ)
      target_link_options(fuzz_${_name} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(fuzz_${_name} PRIVATE vel_fuzz_replay)
      add_test(NAME fuzz.${_name} COMMAND fuzz_${_name} ${_corpus})
      set_tests_properties(fuzz.${_name} PROPERTIES LABELS fuzz TIMEOUT 1200)
    endif()
  endforeach()
endfunction()

# One benchmark program per bench/<Name>Bench.cpp. In a build with tests each one is also a ctest
# entry `bench.<Name>` (label `bench`) that runs every benchmark of the program once, for one
# iteration and no minimum time: a benchmark that crashes, fails its own checks (an error reported
# through SkipWithError) or no longer starts fails the tests, while its figures mean nothing there
# (measure with the release build).
function(vel_add_benchmarks root)
  file(GLOB _benches CONFIGURE_DEPENDS ${root}/*Bench.cpp)
  foreach(_b IN LISTS _benches)
    get_filename_component(_base ${_b} NAME_WE)
    add_executable(${_base} ${_b})
    target_include_directories(${_base} PRIVATE ${root})
    target_link_libraries(${_base} PRIVATE vel_engine benchmark::benchmark benchmark::benchmark_main
                                           vel_program_options)
    set_target_properties(${_base} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    if(VEL_BUILD_TESTS)
      set(_command $<TARGET_FILE:${_base}>)
      # A benchmark that draws in a real window gets a virtual X server of its own.
      if(_base IN_LIST VEL_BENCH_NEEDS_DISPLAY AND VEL_XVFB_RUN)
        set(_command ${VEL_XVFB_RUN} -a -s "-screen 0 640x480x24" ${_command})
      endif()
      string(REGEX REPLACE "Bench$" "" _name ${_base})
      add_test(NAME bench.${_name} COMMAND ${_command} --benchmark_min_time=0
               WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
      # A benchmark that cannot run reports it with SkipWithError, and the program still exits 0:
      # the report fails the entry.
      set_tests_properties(bench.${_name} PROPERTIES LABELS bench TIMEOUT 600 FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
    endif()
  endforeach()
endfunction()

# One command-line tool per tools/<Name>/ folder.
function(vel_add_tools root)
  file(GLOB _entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${root}/*)
  foreach(_d IN LISTS _entries)
    if(IS_DIRECTORY ${_d})
      get_filename_component(_name ${_d} NAME)
      file(GLOB _src CONFIGURE_DEPENDS ${_d}/*.cpp)
      if(_src)
        add_executable(${_name} ${_src})
        target_link_libraries(${_name} PRIVATE vel_engine vel_program_options)
        set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
        set_property(GLOBAL APPEND PROPERTY VEL_TOOLS ${_name})
        # The test builds make a tool when a test starts it or the build runs it, not by default.
        if(VEL_TESTED_TOOLS_ONLY)
          set_target_properties(${_name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        endif()
      endif()
    endif()
  endforeach()
endfunction()
