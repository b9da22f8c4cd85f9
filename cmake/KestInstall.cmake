include(CMakePackageConfigHelpers)

install(TARGETS kest-core EXPORT kest-core-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/kest DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(KEST_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kest-core)
install(EXPORT kest-core-targets
  NAMESPACE kest::
  FILE kest-core-targets.cmake
  DESTINATION ${KEST_CMAKE_DIR})
configure_package_config_file(cmake/kest-core-config.cmake.in
  ${PROJECT_BINARY_DIR}/kest-core-config.cmake
  INSTALL_DESTINATION ${KEST_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kest-core-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/kest-core-config.cmake
  ${PROJECT_BINARY_DIR}/kest-core-config-version.cmake
  DESTINATION ${KEST_CMAKE_DIR})

configure_file(cmake/kest-core.pc.in ${PROJECT_BINARY_DIR}/kest-core.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kest-core.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
