# Helpers that turn the folder layout into targets, so that adding a source, test, benchmark,
# tool or fuzz target is only a matter of adding a file in the right folder.

# Areas whose tests need only the core library (platform base layer, core runtime, SJSON parser):
# the sanitizer builds then compile no more of the engine than these tests use.
set(VEL_CORE_TEST_AREAS "Platform/Os" "Code/Helpers" "Code/Helpers/Containers" "ThirdParty")

# Test sources are compiled in batches of this many files of one folder (one translation unit
# per batch), which spares most of the repeated parsing of GoogleTest and the engine headers.
set(VEL_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch (0 turns batching off)")

# Compiles the .cpp sources of `target` (one folder's test files) in batches of at most `batch`
# files. Each batch is a generated source that includes its files by their path from the source
# root: CMake's own unity files name them by absolute path, so a clone in another folder could not
# share their compiler-cache entries.
function(vel_unity_batches target batch)
  if(batch LESS_EQUAL 0)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  list(SORT _sources)
  list(LENGTH _sources _count)
  set(_index 0)
  set(_content "")
  set(_batches "")
  foreach(_s IN LISTS _sources)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_s})
    string(APPEND _content "#include \"${_rel}\"\n")
    math(EXPR _index "${_index} + 1")
    math(EXPR _rest "${_index} % ${batch}")
    if(_rest EQUAL 0 OR _index EQUAL _count)
      list(LENGTH _batches _number)
      set(_out ${CMAKE_CURRENT_BINARY_DIR}/Unity/${target}_${_number}.cpp)
      file(CONFIGURE OUTPUT ${_out} CONTENT "// A batch of sources compiled as one unit (generated).\n${_content}")
      list(APPEND _batches ${_out})
      set(_content "")
    endif()
  endforeach()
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
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${_env};GTEST_OUTPUT=xml:${VEL_TEST_RESULTS_DIR}/${name}.xml"
    TIMEOUT 1200)
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS ${labels})
  endif()
endfunction()

# One test program per folder under tests/ that holds *Test.cpp files; files named
# *ConcurrencyTest.cpp go into a second program labelled `concurrency` (run under TSan).
function(vel_add_test_areas root)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*Test.cpp)
  set(_areas "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_dir ${_t} DIRECTORY)
    list(APPEND _areas ${_dir})
  endforeach()
  list(REMOVE_DUPLICATES _areas)
  foreach(_area IN LISTS _areas)
    file(GLOB _files CONFIGURE_DEPENDS ${root}/${_area}/*Test.cpp)
    set(_plain "")
    set(_conc "")
    foreach(_f IN LISTS _files)
      if(_f MATCHES "ConcurrencyTest\\.cpp$")
        list(APPEND _conc ${_f})
      else()
        list(APPEND _plain ${_f})
      endif()
    endforeach()
    string(REPLACE "/" "_" _name ${_area})
    set(_lib vel_engine)
    if(_area IN_LIST VEL_CORE_TEST_AREAS)
      set(_lib vel_core)
    endif()
    if(_plain AND NOT VEL_CONCURRENCY_ONLY)
      _vel_test_program(test_${_name} "${_plain}" ${_lib} "")
    endif()
    if(_conc)
      _vel_test_program(test_${_name}_concurrency "${_conc}" ${_lib} "concurrency")
    endif()
  endforeach()
endfunction()

function(_vel_test_program name files lib labels)
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE vel_test_support ${lib} GTest::gtest GTest::gmock)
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
  # A target may start the real renderer headless (tests/Support/HeadlessRenderer.h).
  add_library(vel_fuzz_support STATIC ${root}/Support/HeadlessRenderer.cpp ${root}/Support/ScopedEnv.cpp)
  target_include_directories(vel_fuzz_support PUBLIC ${root})
  target_link_libraries(vel_fuzz_support PUBLIC vel_engine)
  foreach(_f IN LISTS _fuzzers)
    get_filename_component(_base ${_f} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" _name ${_base})
    set(_corpus ${root}/data/fuzz/${_name})
    add_executable(fuzz_${_name} ${_f})
    target_link_libraries(fuzz_${_name} PRIVATE vel_fuzz_support)
    set_target_properties(fuzz_${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    if(VEL_FUZZ)
      target_link_options(fuzz_${_name} PRIVATE -fsanitize=fuzzer)
    else()
      target_sources(fuzz_${_name} PRIVATE ${root}/Fuzz/Replay/FuzzReplayMain.cpp)
      add_test(NAME fuzz.${_name} COMMAND fuzz_${_name} ${_corpus})
      set_tests_properties(fuzz.${_name} PROPERTIES LABELS fuzz TIMEOUT 1200)
    endif()
  endforeach()
endfunction()

# One benchmark program per bench/<Name>Bench.cpp.
function(vel_add_benchmarks root)
  file(GLOB _benches CONFIGURE_DEPENDS ${root}/*Bench.cpp)
  foreach(_b IN LISTS _benches)
    get_filename_component(_base ${_b} NAME_WE)
    add_executable(${_base} ${_b})
    target_include_directories(${_base} PRIVATE ${root})
    target_link_libraries(${_base} PRIVATE vel_engine benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${_base} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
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
        target_link_libraries(${_name} PRIVATE vel_engine)
        set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
      endif()
    endif()
  endforeach()
endfunction()
