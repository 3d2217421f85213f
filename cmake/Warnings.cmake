# clerestine_warnings(target): the project's warning level, errors in CI mode.
function(clerestine_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
  if(CLERESTINE_CI)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# `cmake --build build --target format` applies .clang-format to the sources.
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
  file(GLOB_RECURSE CLERESTINE_FORMAT_FILES CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h)
  add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${CLERESTINE_FORMAT_FILES} VERBATIM)
endif()
