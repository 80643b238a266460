# The install tree and the ZIP package.
include(CMakePackageConfigHelpers)

set(VELK32_CONFIG_DIR lib/cmake/VELK32)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VELK32Config.cmake.in
    ${CMAKE_BINARY_DIR}/package/VELK32Config.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/VELK32ConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion
    ARCH_INDEPENDENT)
install(FILES
    ${CMAKE_BINARY_DIR}/package/VELK32Config.cmake
    ${CMAKE_BINARY_DIR}/package/VELK32ConfigVersion.cmake
    DESTINATION ${VELK32_CONFIG_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

# A sample report, made by running the built VELKBAT.exe (under Wine when
# cross-compiling) and converting it to UTF-8.
set(VELK32_SAMPLE_REPORT ${CMAKE_BINARY_DIR}/package/sample-report.txt)
add_custom_command(
    OUTPUT ${VELK32_SAMPLE_REPORT}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sample-report.sh
            "${CMAKE_CROSSCOMPILING_EMULATOR}" $<TARGET_FILE:VELKBAT> ${VELK32_SAMPLE_REPORT}
    DEPENDS VELKBAT VELK32
    COMMENT "Sample report in UTF-8"
    VERBATIM)
add_custom_target(velk32_sample_report DEPENDS ${VELK32_SAMPLE_REPORT})
install(FILES ${VELK32_SAMPLE_REPORT} DESTINATION . OPTIONAL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME VELK32)
set(CPACK_PACKAGE_VENDOR "VELK32 Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "VELK32-${PROJECT_VERSION}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Environment report library for 32-bit Windows")
include(CPack)
