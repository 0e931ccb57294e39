# brightmoor_add_test_dir(NAME DIR LIBS...)
# One test executable per test folder: every *.cpp in DIR, linked with GTest's main and LIBS.
# Each test process gets its own temporary directory through TEST_TMPDIR handled by the harness;
# sanitizer options are set here so a plain ctest run needs no environment.
include(GoogleTest)

set(BRIGHTMOOR_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
  "SDL_AUDIODRIVER=dummy"
  "SDL_VIDEODRIVER=offscreen"
  "BRIGHTMOOR_PACKAGE_DIR=${CMAKE_BINARY_DIR}/package"
  "BRIGHTMOOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

function(brightmoor_add_test_dir name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${BRIGHTMOOR_TEST_ENV}" TIMEOUT 300)
endfunction()
