# Warnings for our own targets; third-party headers come in as SYSTEM includes.
function(lp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  if(LP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
