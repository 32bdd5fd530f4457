# What `cmake --install` lays down beside the plug-in's folder, which the targets of Targets.cmake fill themselves.

include(CMakePackageConfigHelpers)

install(DIRECTORY include/quorvid TYPE INCLUDE)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvid)
install(TARGETS PublicHeaders EXPORT Quorvid INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT Quorvid NAMESPACE Quorvid:: FILE QuorvidConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(QuorvidConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuorvidConfigVersion.cmake DESTINATION ${package_folder})

# The file finds the prefix from its own place, so the installed tree may be moved.
file(RELATIVE_PATH way_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(cmake/quorvid.pc.in quorvid.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/quorvid.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
