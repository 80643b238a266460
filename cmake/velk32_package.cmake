# The install tree and the two ZIP packages: VELK32-<version>-win32.zip for
# the users of the library, with one top-level folder of the same name, and
# VELK32-<version>-win32-debug.zip with the debug files of its binaries,
# which unzip beside them.
include(CMakePackageConfigHelpers)

set(VELK32_PACKAGE_NAME VELK32-${PROJECT_VERSION}-win32)
set(VELK32_DOC_DIR share/doc/VELK32)
set(VELK32_CONFIG_DIR lib/cmake/VELK32)
set(velk32_staging ${CMAKE_BINARY_DIR}/package)

# Every text file of the package opens right in Notepad of the systems it
# names. CR LF line ends: Notepad before Windows 10 1809 shows a text with
# LF alone as one line. ASCII, or, for an English page that quotes the
# report's Japanese labels, UTF-8 with a byte order mark (BOM), which
# Notepad reads from Windows 2000 on; the Japanese README is code page 932
# (below). The sources keep LF: the package's copies are made here, when
# the build is configured, and again whenever a source changes.
set(velk32_texts ${velk32_staging}/texts)
function(velk32_package_text source destination)
    cmake_parse_arguments(PARSE_ARGV 2 text "BOM;CONFIGURE" "" "")
    if(text_CONFIGURE)
        configure_file(${source} ${destination}.in @ONLY)
        file(READ ${destination}.in content)
    else()
        file(READ ${source} content)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    endif()
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    if(text_BOM)
        string(ASCII 239 187 191 bom)
        string(PREPEND content "${bom}")
    endif()
    file(WRITE ${destination} "${content}")
endfunction()

velk32_package_text(${PROJECT_SOURCE_DIR}/VELK32/include/velk32.h ${velk32_texts}/velk32.h)
velk32_package_text(${PROJECT_SOURCE_DIR}/VELK32/velk32.def ${velk32_texts}/VELK32.def)
install(FILES ${velk32_texts}/velk32.h DESTINATION include)
install(FILES ${velk32_texts}/VELK32.def DESTINATION lib)

# The images that velk32_add_product made.
get_property(velk32_images GLOBAL PROPERTY VELK32_PRODUCT_IMAGES)
if(MSVC)
    install(TARGETS ${velk32_images} RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
else()
    # The binaries are built with debug information. The package holds them
    # stripped, each with a debug link naming its separate debug file, and
    # the debug ZIP holds those.
    set(velk32_debug_root ${velk32_staging}/debug/${VELK32_PACKAGE_NAME})
    set(velk32_stripped "")
    set(velk32_debug_files "")
    foreach(target ${velk32_images})
        get_target_property(name ${target} OUTPUT_NAME)
        get_target_property(suffix ${target} SUFFIX)
        set(stripped ${velk32_staging}/bin/${name}${suffix})
        set(debug ${velk32_debug_root}/bin/${name}${suffix}.debug)
        add_custom_command(
            OUTPUT ${stripped} ${debug}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${velk32_staging}/bin ${velk32_debug_root}/bin
            COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
            COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug}
                    $<TARGET_FILE:${target}> ${stripped}
            DEPENDS ${target}
            COMMENT "Stripped ${name}${suffix} and its debug file"
            VERBATIM)
        list(APPEND velk32_stripped ${stripped})
        list(APPEND velk32_debug_files ${debug})
    endforeach()
    add_custom_target(velk32_stripped ALL DEPENDS ${velk32_stripped})
    install(PROGRAMS ${velk32_stripped} DESTINATION bin)

    # Import libraries in the short import format, whose members every
    # linker takes as safe-exception-handler compatible: MSVC's link and
    # lld-link at their defaults (/SAFESEH for x86) as well as GNU ld. One
    # file serves under both names; it holds no path of the build. Only
    # llvm-dlltool writes that format.
    if(VELK32_IMPORT_LIBRARIES)
        find_program(VELK32_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
        if(NOT VELK32_LLVM_DLLTOOL)
            message(FATAL_ERROR "VELK32_IMPORT_LIBRARIES needs llvm-dlltool (Debian: llvm), which is "
                "not found; -DVELK32_IMPORT_LIBRARIES=OFF builds without the import libraries")
        endif()
        set(velk32_implib ${velk32_staging}/lib/VELK32.lib)
        # Make, unlike Ninja, does not create an output's folder.
        add_custom_command(
            OUTPUT ${velk32_implib}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${velk32_staging}/lib
            COMMAND ${VELK32_LLVM_DLLTOOL} -m i386 -d ${PROJECT_SOURCE_DIR}/VELK32/velk32.def -l ${velk32_implib}
            DEPENDS ${PROJECT_SOURCE_DIR}/VELK32/velk32.def
            COMMENT "Import library VELK32.lib"
            VERBATIM)
        add_custom_target(velk32_import_library ALL DEPENDS ${velk32_implib})
        install(FILES ${velk32_implib} DESTINATION lib)
        install(FILES ${velk32_implib} DESTINATION lib RENAME libVELK32.dll.a)
    else()
        message(STATUS "VELK32_IMPORT_LIBRARIES is OFF: no VELK32.lib or libVELK32.dll.a for the package, "
            "and no package tests (package_zip, package_layout, package_consumer, package_msvc_consumer); "
            "-DVELK32_IMPORT_LIBRARIES=ON makes them with llvm-dlltool")
    endif()

    # The debug ZIP: the debug files under the package's folder name.
    set(VELK32_DEBUG_ZIP ${CMAKE_BINARY_DIR}/${VELK32_PACKAGE_NAME}-debug.zip)
    add_custom_command(
        OUTPUT ${VELK32_DEBUG_ZIP}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${VELK32_DEBUG_ZIP} --format=zip ${VELK32_PACKAGE_NAME}
        WORKING_DIRECTORY ${velk32_staging}/debug
        DEPENDS ${velk32_debug_files}
        COMMENT "Debug files: ${VELK32_PACKAGE_NAME}-debug.zip"
        VERBATIM)
    add_custom_target(velk32_debug_zip DEPENDS ${VELK32_DEBUG_ZIP})
endif()

# find_package(VELK32): the version file records the pointer size of this
# build, so a 64-bit project is told that the package does not suit it
# instead of failing at link time.
velk32_package_text(${CMAKE_CURRENT_LIST_DIR}/VELK32Config.cmake.in ${velk32_texts}/VELK32Config.cmake CONFIGURE)
write_basic_package_version_file(${velk32_staging}/VELK32ConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
velk32_package_text(${velk32_staging}/VELK32ConfigVersion.cmake ${velk32_texts}/VELK32ConfigVersion.cmake)
install(FILES
    ${velk32_texts}/VELK32Config.cmake
    ${velk32_texts}/VELK32ConfigVersion.cmake
    DESTINATION ${VELK32_CONFIG_DIR})

# The documents for users of the package, the manifest their programs want,
# and the examples the README walks through. The README names the version.
# The README is ASCII; the changelog and the page on the report quote its
# Japanese labels.
velk32_package_text(${PROJECT_SOURCE_DIR}/package/README.md.in ${velk32_texts}/README.md CONFIGURE)
velk32_package_text(${PROJECT_SOURCE_DIR}/package/CHANGELOG.md ${velk32_texts}/CHANGELOG.md BOM)
velk32_package_text(${PROJECT_SOURCE_DIR}/docs/reading-the-report.md ${velk32_texts}/reading-the-report.md BOM)
velk32_package_text(${PROJECT_SOURCE_DIR}/package/app.manifest ${velk32_texts}/app.manifest)
velk32_package_text(${PROJECT_SOURCE_DIR}/LICENSE ${velk32_texts}/LICENSE)
install(FILES
    ${velk32_texts}/README.md
    ${velk32_texts}/CHANGELOG.md
    ${velk32_texts}/reading-the-report.md
    ${velk32_texts}/app.manifest
    ${velk32_texts}/LICENSE
    DESTINATION ${VELK32_DOC_DIR})
file(GLOB_RECURSE velk32_examples RELATIVE ${PROJECT_SOURCE_DIR}/examples CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/examples/*)
foreach(example ${velk32_examples})
    velk32_package_text(${PROJECT_SOURCE_DIR}/examples/${example} ${velk32_texts}/examples/${example})
    get_filename_component(folder ${example} DIRECTORY)
    install(FILES ${velk32_texts}/examples/${example} DESTINATION ${VELK32_DOC_DIR}/examples/${folder})
endforeach()
# The same README and the license at the top of the package's folder, where
# Windows users look first.
configure_file(${velk32_texts}/README.md ${velk32_staging}/README.txt COPYONLY)
configure_file(${velk32_texts}/LICENSE ${velk32_staging}/LICENSE.txt COPYONLY)
# Beside it the same in Japanese, in code page 932: Notepad opens a file
# without a byte order mark in the system's ANSI code page, which is 932 on
# every Japanese Windows from 95 to 11, while only Notepad of Windows 2000
# and later reads UTF-8 (95, 98, Me and NT 4.0 would show its bytes as
# they are). The source is UTF-8, like every source of the project.
configure_file(${PROJECT_SOURCE_DIR}/package/README-ja.md.in ${velk32_staging}/README-ja.utf8.txt @ONLY
    NEWLINE_STYLE CRLF)
find_program(VELK32_ICONV iconv REQUIRED)
execute_process(
    COMMAND ${VELK32_ICONV} -f UTF-8 -t CP932 ${velk32_staging}/README-ja.utf8.txt
    OUTPUT_FILE ${velk32_staging}/README-ja.txt
    RESULT_VARIABLE velk32_iconv_result)
if(NOT velk32_iconv_result EQUAL 0)
    message(FATAL_ERROR "package/README-ja.md.in does not convert to code page 932 (iconv: ${velk32_iconv_result}): "
        "a character of it has no code page 932 form")
endif()
install(FILES ${velk32_staging}/README.txt ${velk32_staging}/README-ja.txt ${velk32_staging}/LICENSE.txt
    DESTINATION .)

# A sample report, made by running the built VELKBAT.exe (under Wine when
# cross-compiling) with neutral computer and user names, not the packaging
# machine's: the code page 932 bytes with CR LF line ends as the library
# returns them, and the same converted to UTF-8.
set(VELK32_SAMPLE_REPORTS
    ${velk32_staging}/sample-report-cp932.txt
    ${velk32_staging}/sample-report-utf8.txt)
add_custom_command(
    OUTPUT ${VELK32_SAMPLE_REPORTS}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sample-report.sh
            "${CMAKE_CROSSCOMPILING_EMULATOR}" $<TARGET_FILE:VELKBAT> ${VELK32_SAMPLE_REPORTS}
    DEPENDS VELKBAT VELK32 ${PROJECT_SOURCE_DIR}/scripts/sample-report.sh
    COMMENT "Sample report in code page 932 and UTF-8"
    VERBATIM)
add_custom_target(velk32_sample_report DEPENDS ${VELK32_SAMPLE_REPORTS})
install(FILES ${VELK32_SAMPLE_REPORTS} DESTINATION ${VELK32_DOC_DIR} OPTIONAL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME VELK32)
set(CPACK_PACKAGE_VENDOR "VELK32 Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${VELK32_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Environment report library for 32-bit Windows")
include(CPack)
