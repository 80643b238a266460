# The product loads on Windows 95 and NT 4.0. velk32_target_windows4(target)
# gives a product target the Windows 4.0 view of the headers, so nothing newer
# is declared by accident, and, for the DLL and the program, PE headers that
# ask for Windows 4.0 and nothing later (a loader of 4.0 refuses an image whose
# subsystem version is higher). Which functions the images may import is
# checked by the tests against tests/fixtures/win95_nt4_imports.txt.
if(MSVC)
    # Current MSVC linkers write no subsystem version below 5.01.
    set(VELK32_WINDOWS4_LINK_OPTIONS "")
else()
    set(VELK32_WINDOWS4_LINK_OPTIONS
        -Wl,--major-os-version,4,--minor-os-version,0
        -Wl,--major-subsystem-version,4,--minor-subsystem-version,0)
endif()

function(velk32_target_windows4 target)
    target_compile_definitions(${target} PRIVATE WINVER=0x0400 _WIN32_WINNT=0x0400)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${VELK32_WINDOWS4_LINK_OPTIONS})
    endif()
endfunction()
