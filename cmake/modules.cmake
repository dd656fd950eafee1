# One library target per source folder. Its sources are the folder's own .cpp files,
# so adding a file needs no edit here.
function(dilna_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/dilna>)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                                 $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/dilna>)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY DILNA_MODULES ${name})
endfunction()

# One test program per test folder, run by ctest. The tests' temporary installations lie in
# DILNA_TEST_TEMP, a folder in memory where the machine has one: a test's durable commits then
# cost no disk sync, and every write still goes through the same store and the same syncs.
function(dilna_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} dilna_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    # Each test is its own ctest entry, so that one program's tests run side by side.
    set(environment "DILNA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(DILNA_TEST_TEMP)
      string(APPEND environment "\\;TMPDIR=${DILNA_TEST_TEMP}")
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
