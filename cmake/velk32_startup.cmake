# The start-up code of VELK32.dll and VELKBAT.exe is the project's own
# (startup/): the toolchain's prebuilt start-up objects hold instructions of
# the Pentium Pro, which every processor before it faults on. A native MSVC
# build keeps its own C runtime start-up.
#
# velk32_use_own_startup(target DLL|CONSOLE|WINDOW) links TARGET without the
# toolchain's start-up files, with the entry point of its kind instead, and
# refuses data imports that would need the runtime's pseudo-relocation. A
# WINDOW program also links without the C runtime and its libraries: it
# calls Windows alone.
function(velk32_use_own_startup target kind)
    if(MSVC)
        return()
    endif()
    set(dir ${PROJECT_SOURCE_DIR}/startup)
    if(kind STREQUAL "DLL")
        target_sources(${target} PRIVATE ${dir}/dll_startup.c ${dir}/static_objects.c)
    elseif(kind STREQUAL "CONSOLE")
        target_sources(${target} PRIVATE ${dir}/console_startup.c ${dir}/static_objects.c)
    elseif(kind STREQUAL "WINDOW")
        target_sources(${target} PRIVATE ${dir}/window_startup.c ${dir}/static_objects.c)
        target_link_options(${target} PRIVATE -nostdlib)
    else()
        message(FATAL_ERROR "velk32_use_own_startup: kind is DLL, CONSOLE or WINDOW, not ${kind}")
    endif()
    target_include_directories(${target} PRIVATE ${dir})
    target_link_options(${target} PRIVATE -nostartfiles -Wl,--disable-auto-import)
endfunction()
