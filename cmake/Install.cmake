# The installed tree has the layout of the build tree: bin/qzhostd, lib/ with the two libraries, lib/qzarin/ with the
# modules, the catalogue and the settings, and include/. Every path inside it is relative, so it works wherever it is
# moved. A caller finds it with find_package(qzorvex) (lib/cmake/qzorvex) or pkg-config (lib/pkgconfig/qzorvex.pc).
include(CMakePackageConfigHelpers)

set_target_properties(qzorvexu qzplatform PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(qzhostd PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
target_include_directories(qzplatform PUBLIC $<INSTALL_INTERFACE:include>)
target_include_directories(qzorvexu PUBLIC $<INSTALL_INTERFACE:include>)

install(TARGETS qzorvexu qzplatform EXPORT qzorvexTargets LIBRARY DESTINATION lib)
install(TARGETS qzhostd RUNTIME DESTINATION bin)
install(DIRECTORY include/ DESTINATION include)

set(package_dir lib/cmake/qzorvex)
install(EXPORT qzorvexTargets NAMESPACE qzorvex:: DESTINATION ${package_dir})
configure_package_config_file(cmake/package/qzorvexConfig.cmake.in ${PROJECT_BINARY_DIR}/package/qzorvexConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/qzorvexConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/qzorvexConfig.cmake ${PROJECT_BINARY_DIR}/package/qzorvexConfigVersion.cmake
        DESTINATION ${package_dir})

configure_file(cmake/package/qzorvex.pc.in ${PROJECT_BINARY_DIR}/package/qzorvex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/qzorvex.pc DESTINATION lib/pkgconfig)
