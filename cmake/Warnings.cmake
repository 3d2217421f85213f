# clerestine_warnings(target): the project's warning level, errors in CI mode.
function(clerestine_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(CLERESTINE_CI)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
