# Sources are UTF-8; the texts the library writes are code page 932. A target
# that holds Japanese literals calls velk32_use_cp932(target).
function(velk32_use_cp932 target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /execution-charset:.932)
    else()
        target_compile_options(${target} PRIVATE
            $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8 -fexec-charset=CP932>)
    endif()
endfunction()
