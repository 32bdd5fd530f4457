# The kinds of target that the tree is made of.

include(GNUInstallDirs)

# The folder that a host can copy and use, and where it is installed. The plug-in finds all else beside itself.
set(QUORVID_DIST ${CMAKE_BINARY_DIR}/dist)
set(QUORVID_INSTALLED ${CMAKE_INSTALL_LIBDIR}/quorvid)

# Adds every folder with a CMakeLists.txt that lies directly below one of the given ones.
function(quorvid_add_folders)
    foreach(parent IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

# Gives `target` the sources in and below `folder`, and lets it and its users include the headers there as
# "<the folder's name>/Header.h". The include path holds a link to that one folder and not its parent, so
# including a component that one does not depend on fails the build.
function(quorvid_take_folder target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    target_sources(${target} PRIVATE ${sources})

    cmake_path(GET folder FILENAME name)
    set(links ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${links})
    file(CREATE_LINK ${folder} ${links}/${name} SYMBOLIC)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${links}>)
endfunction()

# quorvid_component(<name> [PUBLIC <libraries>...] [PRIVATE <libraries>...])
# A static library made of the present folder.
function(quorvid_component name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    add_library(${name} STATIC)
    quorvid_take_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# quorvid_library(<name> [FOLDER <folder in dist>] EXPORTS <patterns>... PRIVATE <libraries>...)
# A shared library in dist, made of the present folder, that exports the matching names and nothing else. It stays
# mapped once loaded (-z nodelete): its threads may still run, or call into it, after a host has closed it, and its
# singletons are never destroyed, so an unload would cost each the descriptors and memory that they hold.
function(quorvid_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "EXPORTS;PRIVATE")
    add_library(${name} SHARED)
    quorvid_take_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE} PUBLIC PublicHeaders)

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: ${arg_EXPORTS}; local: *; };\n")
    target_link_options(${name} PRIVATE LINKER:--version-script=${script} LINKER:-z,defs LINKER:-z,nodelete)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QUORVID_DIST}/${arg_FOLDER} LINK_DEPENDS ${script})
    install(TARGETS ${name} EXPORT Quorvid DESTINATION ${QUORVID_INSTALLED}/${arg_FOLDER})
    add_dependencies(dist ${name})
endfunction()

# quorvid_sdk(<name> FOLDER <folder in dist> EXPORTS <patterns>... [PRIVATE <libraries>...])
# A source SDK made of the present folder. Beside its entry points it exports the engine's control for tests.
function(quorvid_sdk name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "EXPORTS;PRIVATE")
    quorvid_library(${name} FOLDER ${arg_FOLDER} EXPORTS ${arg_EXPORTS} QuorvidSdkTestControl PRIVATE Engine ${arg_PRIVATE})
endfunction()

# quorvid_program(<name> [FOLDER <folder in dist>] PRIVATE <libraries>...)
# A program in dist, made of the present folder. One with a FOLDER serves the plug-in, and is installed with it.
function(quorvid_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "PRIVATE")
    add_executable(${name})
    quorvid_take_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVID_DIST}/${arg_FOLDER} BUILD_RPATH_USE_ORIGIN ON)
    if(arg_FOLDER)
        install(TARGETS ${name} DESTINATION ${QUORVID_INSTALLED}/${arg_FOLDER})
    endif()
    add_dependencies(dist ${name})
endfunction()

# Copies a file of the present folder to `destination` in dist.
function(quorvid_data_file file destination)
    configure_file(${file} ${QUORVID_DIST}/${destination} COPYONLY)
    cmake_path(GET destination PARENT_PATH folder)
    install(FILES ${QUORVID_DIST}/${destination} DESTINATION ${QUORVID_INSTALLED}/${folder})
endfunction()

add_custom_target(dist COMMENT "Everything that a host needs")
