# QW_FUZZ=ON builds the libFuzzer targets of tests/fuzz with clang. Every library
# gets the fuzzer's coverage hooks and AddressSanitizer+UndefinedBehaviorSanitizer,
# so the fuzzers link the same library targets as the player and the tools; only
# the fuzzer executables link libFuzzer's main. scripts/test.d/2*-fuzz-* configure
# such a build without the platform, tests and benchmarks.
option(QW_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(QW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QW_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  if(NOT QW_SANITIZE STREQUAL "")
    message(FATAL_ERROR "QW_FUZZ brings its own sanitizers; leave QW_SANITIZE empty")
  endif()
  set(QW_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(-fsanitize=fuzzer-no-link ${QW_FUZZ_SANITIZERS})
  add_link_options(${QW_FUZZ_SANITIZERS})
endif()

# qw_add_fuzzer(NAME SOURCES... LIBS...): a libFuzzer executable.
function(qw_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
