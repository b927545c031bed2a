# One interface target that carries the language level, warnings and
# (optionally) the sanitizer flags; every target of the project links it.
add_library(brindlemor_policy INTERFACE)
target_compile_features(brindlemor_policy INTERFACE cxx_std_17)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(brindlemor_policy INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(brindlemor_policy INTERFACE QT_NO_FOREACH QT_NO_URL_CAST_FROM_STRING)

if(BRINDLEMOR_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(brindlemor_policy INTERFACE ${_san})
  target_link_options(brindlemor_policy INTERFACE ${_san})
endif()
if(BRINDLEMOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRINDLEMOR_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage instrumentation for everything the fuzz targets link.
  target_compile_options(brindlemor_policy INTERFACE -fsanitize=fuzzer-no-link)
endif()

# A layer library: every .cpp/.h under DIR (recursively) with the given
# public dependencies. A layer without sources yet is an interface target,
# so the layering can be declared before its code exists.
function(brindlemor_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;INCLUDES" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc)
    list(APPEND srcs ${_s})
  endforeach()
  set(_cpp ${srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${L_DIRS} ${L_INCLUDES})
    target_link_libraries(${name} PUBLIC brindlemor_policy ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${L_DIRS} ${L_INCLUDES})
    target_link_libraries(${name} INTERFACE brindlemor_policy ${L_DEPS})
  endif()
endfunction()
