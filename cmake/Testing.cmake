find_package(GTest REQUIRED)
include(GoogleTest)

# quorvid_test(<name> [NEEDS <targets>...] PRIVATE <libraries>...)
# A GoogleTest program made of the present folder. NEEDS names what it loads or starts at run time.
# CTest runs each case in a process of its own, as "<name>.<suite>.<case>".
function(quorvid_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;PRIVATE")
    add_executable(${name})
    quorvid_take_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE} GTest::gmock GTest::gtest_main)
    target_compile_options(${name} PRIVATE -Og) # Tests wait far more than they compute, and build much faster so.
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    gtest_discover_tests(${name} TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300)
endfunction()
