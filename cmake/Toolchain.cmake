# Language levels, warnings and sanitizers, for every target.

set(CMAKE_C_STANDARD 11)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The presets, and so CI, make warnings errors (CMAKE_COMPILE_WARNING_AS_ERROR); a packager's plain build, with a
# compiler we have not seen, is not stopped by a new warning.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
# Records are filled by designated initialisers that leave the other fields zero.
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict) # GCC bug 105329: false alarms in std::string's operator+.
endif()

set(QUORVID_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(QUORVID_SANITIZE)
    add_compile_options(-fsanitize=${QUORVID_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUORVID_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized) # Unreliable in instrumented code.
    endif()
endif()

# The sanitizer presets check each lock taken against the order of platform/Runtime/LockRank.h.
option(QUORVID_CHECK_LOCK_ORDER "End the process at a lock taken out of order" OFF)
if(QUORVID_CHECK_LOCK_ORDER)
    add_compile_definitions(QV_CHECK_LOCK_ORDER)
endif()

# Clang checks which lock guards what (platform/Runtime/ThreadSafety.h).
option(QUORVID_THREAD_SAFETY_ANALYSIS "Build with Clang's thread-safety analysis" OFF)
if(QUORVID_THREAD_SAFETY_ANALYSIS)
    add_compile_options(-Wthread-safety -Wthread-safety-reference)
endif()

option(QUORVID_FUZZ "Build the fuzz targets with libFuzzer, which needs Clang" OFF)
if(QUORVID_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
