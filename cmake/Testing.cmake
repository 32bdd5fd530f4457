find_package(GTest REQUIRED)
include(GoogleTest)

# An interpreter loads a sanitizer's run time only when it is preloaded, before all else.
set(QUORVID_SANITIZER_RUNTIME "")
if(QUORVID_SANITIZE MATCHES "address")
    set(sanitizer_runtime_name libasan.so)
elseif(QUORVID_SANITIZE MATCHES "thread")
    set(sanitizer_runtime_name libtsan.so)
endif()
if(DEFINED sanitizer_runtime_name)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${sanitizer_runtime_name}
                    OUTPUT_VARIABLE QUORVID_SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# The interpreter's own executable: the python3 on PATH can be a version manager's shell script, and a shell does not
# run with the thread sanitizer's run time preloaded.
set(QUORVID_PYTHON python3)
find_program(python_on_path python3)
if(python_on_path)
    execute_process(COMMAND ${python_on_path} -c "import sys; print(sys.executable)" OUTPUT_VARIABLE python_executable
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE python_result)
    if(python_result EQUAL 0 AND python_executable)
        set(QUORVID_PYTHON ${python_executable})
    endif()
endif()

# quorvid_test(<name> [SERIAL] [NEEDS <targets>...] PRIVATE <libraries>...)
# A GoogleTest program made of the present folder. NEEDS names what it loads or starts at run time; SERIAL runs its
# cases while no other test runs, for cases that may rebuild what the others load.
# CTest runs each case in a process of its own, as "<name>.<suite>.<case>".
function(quorvid_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "" "NEEDS;PRIVATE")
    add_executable(${name})
    quorvid_take_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE} GTest::gmock GTest::gtest_main)
    target_compile_options(${name} PRIVATE -Og) # Tests wait far more than they compute, and build much faster so.
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    gtest_discover_tests(${name} TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 RUN_SERIAL ${arg_SERIAL})
endfunction()

# Lets a test install the build and compile hosts against it as a newcomer does, with the build's own sanitizer.
function(quorvid_test_builds_hosts name)
    if(QUORVID_SANITIZE)
        set(host_flags -fsanitize=${QUORVID_SANITIZE})
    endif()
    target_compile_definitions(${name} PRIVATE
        SOURCE_FOLDER="${PROJECT_SOURCE_DIR}" BUILD_FOLDER="${CMAKE_BINARY_DIR}" LIBRARY_FOLDER="${CMAKE_INSTALL_LIBDIR}"
        C_COMPILER="${CMAKE_C_COMPILER}" C_FLAGS="${host_flags}")
endfunction()
