# The libFuzzer harnesses in fuzz/ need clang, while the project builds with the default
# compiler: they are a separate project, configured and built with clang inside the build
# folder (build/fuzz) as part of the normal build. Each runs for a few seconds as a test, from
# the committed seed corpus in fuzz/corpus/<name>; new inputs it finds go to build/fuzz/work.
find_program(LUMEKO_FUZZ_C_COMPILER clang)
find_program(LUMEKO_FUZZ_CXX_COMPILER clang++)
if(NOT LUMEKO_FUZZ_C_COMPILER OR NOT LUMEKO_FUZZ_CXX_COMPILER)
  message(STATUS "Fuzzers: clang not found, so they are neither built nor run")
  return()
endif()

# One job: the fuzzers' build then takes just the one slot the outer build gave it.
set(LUMEKO_FUZZ_JOBS 1 CACHE STRING "Parallel jobs of the fuzzers' own build")
set(LUMEKO_FUZZ_SECONDS 5 CACHE STRING "How long each fuzzer runs as a test")
# A fixed seed, so that a test run that fails can be repeated; runs by hand take a random one.
set(LUMEKO_FUZZ_SEED 1 CACHE STRING "The random seed of the fuzzers' test runs")
set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
set(fuzzers json_body image_decoder url_cache_entry web_document)
# The longest input each fuzzer tries; libFuzzer's own choice otherwise. A web page's worst cases
# (deep nesting, absurd styles) need room.
set(web_document_max_len 65536)

add_custom_command(OUTPUT ${fuzz_dir}/build.ninja
  COMMAND ${CMAKE_COMMAND} --log-level=WARNING -S ${CMAKE_SOURCE_DIR}/fuzz -B ${fuzz_dir} -G Ninja
          -DCMAKE_C_COMPILER=${LUMEKO_FUZZ_C_COMPILER} -DCMAKE_CXX_COMPILER=${LUMEKO_FUZZ_CXX_COMPILER}
          -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE_PROGRAM} -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}
          -DLUMEKO_WERROR=${LUMEKO_WERROR}
  DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt
  COMMENT "Configuring the fuzzers with clang")
# Always run: the fuzzers' own build knows what changed and is quick when nothing did.
add_custom_target(fuzzers ALL
  COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} -j ${LUMEKO_FUZZ_JOBS}
  DEPENDS ${fuzz_dir}/build.ninja
  COMMENT "Building the fuzzers")

file(MAKE_DIRECTORY ${fuzz_dir}/artifacts)
foreach(name ${fuzzers})
  # A fresh folder for what this run finds, so each run starts from the seed corpus alone.
  add_test(NAME Fuzz.${name}.Folder
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${fuzz_dir}/work/${name} -P ${CMAKE_SOURCE_DIR}/fuzz/FreshFolder.cmake)
  set_tests_properties(Fuzz.${name}.Folder PROPERTIES FIXTURES_SETUP fuzz-${name})
  set(max_len)
  if(${name}_max_len)
    set(max_len -max_len=${${name}_max_len})
  endif()
  add_test(NAME Fuzz.${name}
    COMMAND ${fuzz_dir}/${name}_fuzzer -max_total_time=${LUMEKO_FUZZ_SECONDS} -seed=${LUMEKO_FUZZ_SEED}
            -timeout=10 -rss_limit_mb=2560 ${max_len}
            -print_final_stats=1 -artifact_prefix=${fuzz_dir}/artifacts/${name}-
            ${fuzz_dir}/work/${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(Fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz-${name} TIMEOUT 120
    ENVIRONMENT ASAN_OPTIONS=detect_leaks=1)
endforeach()
