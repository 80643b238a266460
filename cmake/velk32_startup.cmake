# The images of the product start on code of the project's own (startup/)
# and import only Windows' own DLLs: the toolchain's prebuilt start-up
# objects hold instructions of the Pentium Pro, which every processor before
# it faults on, and they bring the C runtime DLL, which a retail Windows 95
# lacks. A native MSVC build keeps its own C runtime start-up.
#
# velk32_use_own_startup(target DLL|CONSOLE|GUI) links TARGET with
# -nostdlib: the entry point of its kind, the byte functions of
# startup/byte_functions.c, the system import libraries of its kind and
# libgcc (for the 64-bit division helpers and the stack probe of frames
# larger than a page), and nothing else, so that a call
# into the C runtime fails the link. It refuses data imports that would need
# the runtime's pseudo-relocation, and drops the unwind tables, which nothing
# reads without the runtime. The kinds:
#   DLL      DllMain(instance, reason, reserved)       KERNEL32 USER32 GDI32 ADVAPI32
#   CONSOLE  int main(void)                            KERNEL32
#   GUI      WinMain(instance, 0, tail, show)          KERNEL32 USER32 GDI32 COMDLG32
# A target adds its own further libraries (VELKBAT links VELK32).
#
# velk32_compile_for_own_startup(target) compiles a static library that
# such an image links the same way: without unwind tables.
set(velk32_startup_dir ${CMAKE_CURRENT_LIST_DIR}/../startup)
get_filename_component(velk32_startup_dir ${velk32_startup_dir} ABSOLUTE)

if(NOT MSVC)
    # Compiled once for every image. -fno-builtin and
    # -fno-tree-loop-distribute-patterns keep GCC from turning the loops of
    # memcpy and the rest into calls to themselves. Their test
    # (tests/unit/byte_functions_tests.cpp) compiles them the same way.
    set(VELK32_BYTE_FUNCTIONS_SOURCE ${velk32_startup_dir}/byte_functions.c)
    set(VELK32_BYTE_FUNCTIONS_OPTIONS -fno-builtin -fno-tree-loop-distribute-patterns)
    add_library(velk32_byte_functions OBJECT ${VELK32_BYTE_FUNCTIONS_SOURCE})
    target_compile_options(velk32_byte_functions PRIVATE
        ${VELK32_BYTE_FUNCTIONS_OPTIONS} -fno-asynchronous-unwind-tables)
    target_link_libraries(velk32_byte_functions PRIVATE velk32_build_options)
    velk32_target_windows4(velk32_byte_functions)
endif()

function(velk32_compile_for_own_startup target)
    if(NOT MSVC)
        target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables)
    endif()
endfunction()

function(velk32_use_own_startup target kind)
    if(MSVC)
        return()
    endif()
    set(dir ${velk32_startup_dir})
    if(kind STREQUAL "DLL")
        set(entry dll_startup.c)
        set(system_libraries kernel32 user32 gdi32 advapi32 version)
    elseif(kind STREQUAL "CONSOLE")
        set(entry console_startup.c)
        set(system_libraries kernel32)
    elseif(kind STREQUAL "GUI")
        set(entry window_startup.c)
        set(system_libraries kernel32 user32 gdi32 comdlg32)
        target_link_options(${target} PRIVATE -Wl,--subsystem,windows)
    else()
        message(FATAL_ERROR "velk32_use_own_startup: kind is DLL, CONSOLE or GUI, not ${kind}")
    endif()
    target_sources(${target} PRIVATE ${dir}/${entry} ${dir}/static_objects.c
        $<TARGET_OBJECTS:velk32_byte_functions>)
    target_include_directories(${target} PRIVATE ${dir})
    velk32_compile_for_own_startup(${target})
    target_link_options(${target} PRIVATE -nostdlib -Wl,--disable-auto-import)
    # libgcc last: the core's 64-bit divisions and its stack probe are
    # resolved from it.
    target_link_libraries(${target} PRIVATE ${system_libraries} gcc)
    # libgcc's helpers bring unwind tables of their own; nothing in an image
    # without the runtime registers or reads them.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --remove-section=.eh_frame $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
