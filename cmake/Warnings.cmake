# clerestine_warnings(target): the project's warning level, errors in CI mode.
function(clerestine_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
  if(CLERESTINE_CI)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# `cmake --build build --target format` applies .clang-format to every source (scripts/check-format --fix).
add_custom_target(format COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-format --fix VERBATIM)
