# velk32_add_product: the one way a part of the product enters the build.
#
#   velk32_add_product(NAME name KIND DLL|CONSOLE|GUI|PARTS
#       SOURCES file...
#       [RESOURCE file.rc]           the version resource
#       [MANIFEST file.manifest.in]  the manifest RESOURCE includes
#       [LINK library...]            what an image links of the project's
#       [CP932])                     its literals are code page 932
#
# Every kind gets the Windows 4.0 view of the headers and the 386's code
# (cmake/velk32_windows4.cmake), the project's warnings and static runtime
# (velk32_build_options) and debug information. DLL, CONSOLE and GUI are the
# images users run: NAME.dll or NAME.exe on the project's own start-up code
# of that kind (cmake/velk32_startup.cmake), stripped into the package with
# a debug file beside it (cmake/velk32_package.cmake reads them from the
# global property VELK32_PRODUCT_IMAGES, which this keeps). PARTS is a
# static library of an image's code, compiled the way such an image links
# it. An image's own libraries come with LINK, so that they stand before the
# system's libraries and libgcc on the linker's command line; the caller adds
# the rest that is a target's own (PARTS' libraries, include folders).
function(velk32_add_product)
    cmake_parse_arguments(PARSE_ARGV 0 product "CP932" "NAME;KIND;RESOURCE;MANIFEST" "SOURCES;LINK")
    if(product_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "velk32_add_product(${product_NAME}): unknown arguments ${product_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT product_NAME OR NOT product_SOURCES)
        message(FATAL_ERROR "velk32_add_product: NAME and SOURCES are needed")
    endif()
    set(name ${product_NAME})
    if(product_KIND STREQUAL "DLL")
        add_library(${name} SHARED ${product_SOURCES} ${product_RESOURCE})
        set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".dll")
    elseif(product_KIND STREQUAL "CONSOLE")
        add_executable(${name} ${product_SOURCES} ${product_RESOURCE})
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".exe")
    elseif(product_KIND STREQUAL "GUI")
        add_executable(${name} WIN32 ${product_SOURCES} ${product_RESOURCE})
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".exe")
    elseif(product_KIND STREQUAL "PARTS")
        if(product_RESOURCE)
            message(FATAL_ERROR "velk32_add_product(${name}): a RESOURCE is an image's, not PARTS'")
        endif()
        if(product_LINK)
            message(FATAL_ERROR "velk32_add_product(${name}): PARTS link with target_link_libraries, not LINK")
        endif()
        add_library(${name} STATIC ${product_SOURCES})
    else()
        message(FATAL_ERROR "velk32_add_product(${name}): KIND is DLL, CONSOLE, GUI or PARTS, not ${product_KIND}")
    endif()

    target_link_libraries(${name} PRIVATE ${product_LINK} velk32_build_options)
    velk32_target_windows4(${name})
    if(product_CP932)
        velk32_use_cp932(${name})
    endif()
    if(product_RESOURCE)
        velk32_version_resource(${name} ${product_RESOURCE} ${product_MANIFEST})
    endif()
    if(NOT MSVC)
        # -g does not change the code GCC makes; the package strips it off.
        target_compile_options(${name} PRIVATE -g)
    endif()
    if(product_KIND STREQUAL "PARTS")
        velk32_compile_for_own_startup(${name})
    else()
        velk32_use_own_startup(${name} ${product_KIND})
        set_property(GLOBAL APPEND PROPERTY VELK32_PRODUCT_IMAGES ${name})
    endif()
endfunction()

# The file names of the images velk32_add_product made so far, separated by
# blanks, into out: for the tests that go over every image (call it once
# the product's folders are in).
function(velk32_product_image_files out)
    get_property(images GLOBAL PROPERTY VELK32_PRODUCT_IMAGES)
    set(files "")
    foreach(image ${images})
        string(APPEND files " $<TARGET_FILE_NAME:${image}>")
    endforeach()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()
