# Project-wide compile flags: warnings everywhere, -Werror in CI, optional sanitizers.
add_library(lumeko_flags INTERFACE)
target_compile_options(lumeko_flags INTERFACE -Wall -Wextra -Wshadow -Wsuggest-override)
if(LUMEKO_WERROR)
  target_compile_options(lumeko_flags INTERFACE -Werror)
endif()
target_include_directories(lumeko_flags INTERFACE ${CMAKE_SOURCE_DIR})

if(LUMEKO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC 12 reports maybe-uninitialized inside the standard library's own headers (std::regex,
  # std::function) once the sanitizers' instrumentation is in; the normal build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer run looks for faults, not speed: -O1 keeps it fast to build and still quick to run.
  add_compile_options(-O1)
endif()
# Line tables are all a backtrace or a profile needs; full debug info doubles the build's time.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# lumeko_library(name SOURCES... DEPS...) makes one static library per layer.
function(lumeko_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC lumeko_flags ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE lumeko_flags ${ARG_DEPS})
  endif()
endfunction()

# lumeko_layer(name DEPS...) makes a layer's library from every .cpp in the calling folder
# (several people add files to a layer at once, so the list is not kept by hand).
function(lumeko_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  lumeko_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()
