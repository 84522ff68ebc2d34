# What `make install` puts under the prefix. Everything finds the rest by relative paths, so the tree can be moved.

include(CMakePackageConfigHelpers)

# The build tree has the same layout. CMake's own path for it would end in an empty entry, which to the loader means
# the working directory: that of the documents.
set_target_properties(vern PROPERTIES INSTALL_RPATH "$ORIGIN/../lib" BUILD_WITH_INSTALL_RPATH ON)
install(TARGETS vern DESTINATION bin)
install(TARGETS vern32 EXPORT vern32 DESTINATION lib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/vern DESTINATION include)
install(DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/FONTS DESTINATION lib)

install(EXPORT vern32 NAMESPACE vern:: FILE vern32Config.cmake DESTINATION lib/cmake/vern32)
write_basic_package_version_file(vern32ConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vern32ConfigVersion.cmake DESTINATION lib/cmake/vern32)

configure_file(${CMAKE_CURRENT_LIST_DIR}/vern32.pc.in vern32.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vern32.pc DESTINATION lib/pkgconfig)
