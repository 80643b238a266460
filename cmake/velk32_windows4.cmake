# The product loads on Windows 95 and NT 4.0. velk32_target_windows4(target)
# gives a product target the Windows 4.0 view of the headers, so nothing newer
# is declared by accident; code for the 80386; and, for the DLL and the
# program, PE headers that ask for Windows 4.0 and nothing later (a loader of
# 4.0 refuses an image whose subsystem version is higher). Which functions the
# images may import is checked by the tests against
# tests/fixtures/win95_nt4_imports.txt.
#
# Windows 95 runs on an 80386, so the product's code is the 386's and its
# 387's, whatever the compiler's default processor (GCC's for this target is
# the Pentium Pro, whose CMOV faults on every processor before it);
# tests/tools/check_386_code.sh checks the images' every instruction.
if(MSVC)
    # Current MSVC linkers write no subsystem version below 5.01, and no
    # current MSVC compiler generates code for a processor before the
    # Pentium Pro (see docs/windows-versions.md).
    set(VELK32_WINDOWS4_COMPILE_OPTIONS "")
    set(VELK32_WINDOWS4_LINK_OPTIONS "")
else()
    set(VELK32_WINDOWS4_COMPILE_OPTIONS -march=i386 -mtune=pentium)
    set(VELK32_WINDOWS4_LINK_OPTIONS
        -Wl,--major-os-version,4,--minor-os-version,0
        -Wl,--major-subsystem-version,4,--minor-subsystem-version,0)
endif()

function(velk32_target_windows4 target)
    target_compile_definitions(${target} PRIVATE WINVER=0x0400 _WIN32_WINNT=0x0400)
    target_compile_options(${target} PRIVATE ${VELK32_WINDOWS4_COMPILE_OPTIONS})
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${VELK32_WINDOWS4_LINK_OPTIONS})
    endif()
endfunction()
