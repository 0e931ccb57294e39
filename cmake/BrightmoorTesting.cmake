# brightmoor_add_test_dir(NAME DIR LIBS... [LABELS label...])
# One test executable per test folder: every *.cpp in DIR, linked with GTest's main and LIBS;
# its tests carry the LABELS given (for ctest -L / -LE).
# Each test makes its own temporary directory (the harness does it for its fixtures); sanitizer
# options and the package paths are set here so a plain ctest run needs no environment.
include(GoogleTest)

set(BRIGHTMOOR_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_CURRENT_LIST_DIR}/ubsan.supp"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
  "SDL_AUDIODRIVER=dummy"
  "SDL_VIDEODRIVER=offscreen"
  "BRIGHTMOOR_PACKAGE_DIR=${CMAKE_BINARY_DIR}/package"
  "BRIGHTMOOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

function(brightmoor_add_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LABELS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Tests read the built app package.
  add_dependencies(${name} app_package)
  # The environment goes in through a launcher: gtest_discover_tests flattens list-valued
  # properties, so ENVIRONMENT would keep only its first entry.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${BRIGHTMOOR_TEST_ENV}")
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${labels})
endfunction()

# brightmoor_add_python_tests(DIR)
# Every DIR/test_*.py (Python standard library unittest) becomes one ctest entry.
function(brightmoor_add_python_tests dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/test_*.py)
  foreach(script IN LISTS scripts)
    get_filename_component(module ${script} NAME_WE)
    get_filename_component(folder ${dir} NAME)
    add_test(NAME ${folder}.${module}
      COMMAND ${Python3_EXECUTABLE} -m unittest -v ${module}
      WORKING_DIRECTORY ${dir})
    set_tests_properties(${folder}.${module} PROPERTIES
      ENVIRONMENT "${BRIGHTMOOR_TEST_ENV}" TIMEOUT 300)
  endforeach()
endfunction()
