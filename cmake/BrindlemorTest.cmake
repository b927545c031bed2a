# brindlemor_add_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s])
# One Qt Test executable, run by CTest on the offscreen platform with a
# temporary directory of its own and a time-out.
function(brindlemor_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brindlemor_policy Qt5::Test ${T_LIBS})
  set(_tmp ${CMAKE_BINARY_DIR}/testtmp/${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TMPDIR=${_tmp};BRINDLEMOR_TEST_TMP=${_tmp};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
    FIXTURES_REQUIRED brindlemor_tmp)
  file(MAKE_DIRECTORY ${_tmp})
endfunction()
