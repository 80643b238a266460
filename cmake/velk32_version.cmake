# project(VERSION) is the one source of the version. It is configured here
# into velk32_version.h, which the resource files and the report's driver
# include, and into the programs' manifests; it also names the packages and
# heads the package's README (cmake/velk32_package.cmake), and reaches the
# test scripts as VELK32_VERSION and VELK32_REPORT_VERSION_LINE
# (cmake/velk32_add_test.cmake).
#
# The report's first line shows major.minor.build, the minor version and the
# build (the fourth number) with two digits each: 4.0.0.2 is "ver.4.00.02".
# A third number has no place there, and a minor version or build above 99
# would read as another version.
if(NOT PROJECT_VERSION_TWEAK MATCHES "^[0-9]+$" OR NOT PROJECT_VERSION_PATCH STREQUAL "0"
        OR PROJECT_VERSION_MINOR GREATER 99 OR PROJECT_VERSION_TWEAK GREATER 99)
    message(FATAL_ERROR "project(VERSION ${PROJECT_VERSION}): the version is major.minor.0.build "
        "with minor and build below 100, which the report's first line shows as major.MM.BB")
endif()
function(velk32_two_digits number out)
    if(number LESS 10)
        set(number 0${number})
    endif()
    set(${out} ${number} PARENT_SCOPE)
endfunction()
velk32_two_digits(${PROJECT_VERSION_MINOR} velk32_minor)
velk32_two_digits(${PROJECT_VERSION_TWEAK} velk32_build)
set(VELK32_REPORT_VERSION_LINE "VELK32.DLL ver.${PROJECT_VERSION_MAJOR}.${velk32_minor}.${velk32_build}")

set(VELK32_VERSION_DIR ${PROJECT_BINARY_DIR}/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velk32_version.h.in ${VELK32_VERSION_DIR}/velk32_version.h @ONLY)

# velk32_version_resource(target rc [manifest.in]): the resource file RC of
# TARGET finds velk32_version.h and the manifest, configured with the
# version beside it under the name without .in, and is compiled again when
# either changes.
function(velk32_version_resource target rc)
    set(depends ${VELK32_VERSION_DIR}/velk32_version.h)
    foreach(manifest ${ARGN})
        cmake_path(GET manifest STEM LAST_ONLY configured)
        configure_file(${manifest} ${VELK32_VERSION_DIR}/${configured} @ONLY)
        list(APPEND depends ${VELK32_VERSION_DIR}/${configured})
    endforeach()
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${VELK32_VERSION_DIR}>)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
