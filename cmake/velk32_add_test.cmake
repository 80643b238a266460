# velk32_add_test: the one way a test enters the test command.
#
#   velk32_add_test(NAME name
#       SOURCES file... | SCRIPT file
#       [ARGS arg...]                a script's arguments
#       [LINK library...]            what a program links
#       [CP932]                      a program whose literals are code page 932
#       [DEPENDS target...]          built before the program
#       [LOCKS lock...]              CTest resource locks the test holds
#       [DESKTOP]                    a script that runs under a virtual X
#                                    display in a desktop prefix of its own
#       [FIXTURES_SETUP fixture...]
#       [FIXTURES_REQUIRED fixture...]
#       [ENVIRONMENT VAR=value...]
#       [TIMEOUT seconds])
#
# SOURCES builds a program named after the test and runs it under Wine (the
# cross-compiling emulator); SCRIPT runs a bash script of the calling
# folder, with WINE_RUN, BIN_DIR, OBJDUMP, VELK32_VERSION (the project's
# version) and VELK32_REPORT_VERSION_LINE (the report's first line) in its
# environment. Every test runs in the prefix of the wine_prefix fixture;
# a DESKTOP one takes one of the build tree's VELK32_DESKTOP_SLOTS desktop
# prefixes for its run (claim_desktop, tests/e2e/virtual_display.sh), which
# CTest hands out as the resource "desktops" when given
# desktops.json of the build tree (scripts/test.sh gives it), so that side
# by side no two share a prefix, its wineserver, clipboard and registry.
# Whatever a test needs from the run (a lock, a fixture, a variable) is
# declared here, with it, so that nothing is kept in a list apart that a new
# test could be left off.
function(velk32_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 test "CP932;DESKTOP" "NAME;SCRIPT;TIMEOUT"
        "SOURCES;ARGS;LINK;DEPENDS;LOCKS;FIXTURES_SETUP;FIXTURES_REQUIRED;ENVIRONMENT")
    if(test_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "velk32_add_test(${test_NAME}): unknown arguments ${test_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT test_NAME)
        message(FATAL_ERROR "velk32_add_test: NAME is missing")
    endif()
    if((test_SOURCES AND test_SCRIPT) OR (NOT test_SOURCES AND NOT test_SCRIPT))
        message(FATAL_ERROR "velk32_add_test(${test_NAME}): give either SOURCES or SCRIPT")
    endif()

    # A misspelt lock would be a lock of its own, which keeps nothing apart.
    foreach(lock ${test_LOCKS})
        if(NOT lock IN_LIST VELK32_TEST_LOCKS)
            message(FATAL_ERROR "velk32_add_test(${test_NAME}): no lock ${lock}; the locks are ${VELK32_TEST_LOCKS}")
        endif()
    endforeach()

    set(environment ${test_ENVIRONMENT})
    if(test_SOURCES)
        if(test_ARGS)
            message(FATAL_ERROR "velk32_add_test(${test_NAME}): ARGS are for a SCRIPT")
        endif()
        add_executable(${test_NAME} ${test_SOURCES})
        target_link_libraries(${test_NAME} PRIVATE ${test_LINK})
        if(test_CP932)
            velk32_use_cp932(${test_NAME})
        endif()
        if(test_DEPENDS)
            add_dependencies(${test_NAME} ${test_DEPENDS})
        endif()
        add_test(NAME ${test_NAME} COMMAND ${test_NAME})
    else()
        if(test_LINK OR test_CP932 OR test_DEPENDS)
            message(FATAL_ERROR "velk32_add_test(${test_NAME}): LINK, CP932 and DEPENDS are for SOURCES")
        endif()
        add_test(NAME ${test_NAME}
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${test_SCRIPT} ${test_ARGS})
        list(PREPEND environment
            "WINE_RUN=${VELK32_WINE_RUN}" "BIN_DIR=${CMAKE_BINARY_DIR}/bin" "OBJDUMP=${CMAKE_OBJDUMP}"
            "VELK32_VERSION=${PROJECT_VERSION}" "VELK32_REPORT_VERSION_LINE=${VELK32_REPORT_VERSION_LINE}")
    endif()

    if(test_DESKTOP)
        if(NOT test_SCRIPT)
            message(FATAL_ERROR "velk32_add_test(${test_NAME}): DESKTOP is for a SCRIPT")
        endif()
        list(APPEND environment "DESKTOP_PREFIXES=${CMAKE_BINARY_DIR}/wineprefix-desktop"
            "DESKTOP_SLOTS=${VELK32_DESKTOP_SLOTS}")
        set_tests_properties(${test_NAME} PROPERTIES RESOURCE_GROUPS "desktops:1")
    endif()

    set(fixtures wine_prefix ${test_FIXTURES_REQUIRED})
    set_tests_properties(${test_NAME} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    if(environment)
        set_tests_properties(${test_NAME} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    if(test_LOCKS)
        set_tests_properties(${test_NAME} PROPERTIES RESOURCE_LOCK "${test_LOCKS}")
    endif()
    if(test_FIXTURES_SETUP)
        set_tests_properties(${test_NAME} PROPERTIES FIXTURES_SETUP "${test_FIXTURES_SETUP}")
    endif()
    if(test_TIMEOUT)
        set_tests_properties(${test_NAME} PROPERTIES TIMEOUT ${test_TIMEOUT})
    endif()
endfunction()
