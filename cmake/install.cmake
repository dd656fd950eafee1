# The installed package: every module library, the headers under include/dilna, and a CMake
# config so that a host writes find_package(dilna) and links dilna::dilna.
include(CMakePackageConfigHelpers)

get_property(dilna_modules GLOBAL PROPERTY DILNA_MODULES)
install(TARGETS ${dilna_modules} dilna EXPORT dilnaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dilna)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dilna
        FILES_MATCHING PATTERN "*.h")

set(dilna_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/dilna)
install(EXPORT dilnaTargets NAMESPACE dilna:: DESTINATION ${dilna_config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/dilnaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/dilnaConfig.cmake INSTALL_DESTINATION ${dilna_config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dilnaConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dilnaConfig.cmake ${PROJECT_BINARY_DIR}/dilnaConfigVersion.cmake
        DESTINATION ${dilna_config_dir})
