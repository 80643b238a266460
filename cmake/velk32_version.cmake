# project(VERSION) is the one source of the version. It is configured here
# into velk32_version.h, which the resource files include, and into
# the programs' manifests; it also names the packages and heads the package's
# README (cmake/velk32_package.cmake).
set(VELK32_VERSION_DIR ${PROJECT_BINARY_DIR}/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velk32_version.h.in ${VELK32_VERSION_DIR}/velk32_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/VELKBAT/velkbat.manifest.in ${VELK32_VERSION_DIR}/velkbat.manifest @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/VELKVIEW/velkview.manifest.in ${VELK32_VERSION_DIR}/velkview.manifest @ONLY)

# velk32_version_resource(target rc): the resource file RC of TARGET finds
# velk32_version.h and the manifests, and is compiled again when one
# changes.
function(velk32_version_resource target rc)
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${VELK32_VERSION_DIR}>)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
        "${VELK32_VERSION_DIR}/velk32_version.h;${VELK32_VERSION_DIR}/velkbat.manifest;${VELK32_VERSION_DIR}/velkview.manifest")
endfunction()
