# Installed layout: the programs and everything they look up in their own folder live in
# lib/clerestine; bin/ holds links to them, so the application folder is the same whether
# the program runs from the build tree or installed.
set(CLERESTINE_APP_DIR lib/clerestine)

install(TARGETS clerestine RUNTIME DESTINATION ${CLERESTINE_APP_DIR})
if(TARGET clerestine-cli)
  install(TARGETS clerestine-cli RUNTIME DESTINATION ${CLERESTINE_APP_DIR})
endif()
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ DESTINATION ${CLERESTINE_APP_DIR}
        FILES_MATCHING
        PATTERN "o.cjs" PATTERN "HAND-M.CUR" PATTERN "drag.ico"
        REGEX "/Samples/[^/]+$")

foreach(program clerestine clerestine-cli)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../${CLERESTINE_APP_DIR}/${program} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\" SYMBOLIC)")
endforeach()

# Desktop integration: menu entry, icons in the hicolor sizes, AppStream metadata.
add_executable(clerestine-export-icons ${CMAKE_SOURCE_DIR}/src/app/ExportIconsMain.cpp ${CMAKE_SOURCE_DIR}/src/app/AppIcon.cpp)
target_include_directories(clerestine-export-icons PRIVATE ${CMAKE_SOURCE_DIR}/src/app)
target_link_libraries(clerestine-export-icons PRIVATE Qt6::Gui)
clerestine_warnings(clerestine-export-icons)
set_target_properties(clerestine-export-icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/256x256/apps/clerestine.png
                   COMMAND clerestine-export-icons ${CMAKE_BINARY_DIR}/icons
                   DEPENDS clerestine-export-icons
                   COMMENT "Drawing the application icon")
add_custom_target(clerestine-icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/256x256/apps/clerestine.png)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/clerestine.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/clerestine.metainfo.xml DESTINATION share/metainfo)

# What a Debian system expects beside a program: manual pages, the changelog and the copyright
# file (compressed as Debian compresses them), and shell completion for the command line.
set(CLERESTINE_DOC_DIR share/doc/clerestine)
set(CLERESTINE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
# The release's date and version come from the changelog, so a new version cannot ship without
# its entry there.
find_program(CLERESTINE_PARSECHANGELOG dpkg-parsechangelog)
if(CLERESTINE_PARSECHANGELOG)
  execute_process(COMMAND ${CLERESTINE_PARSECHANGELOG} -l ${CMAKE_SOURCE_DIR}/packaging/changelog -SVersion
                  OUTPUT_VARIABLE changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CLERESTINE_PARSECHANGELOG} -l ${CMAKE_SOURCE_DIR}/packaging/changelog -STimestamp
                  OUTPUT_VARIABLE CLERESTINE_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's latest entry is ${changelog_version}, the project is ${PROJECT_VERSION}")
  endif()
  set(given_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${CLERESTINE_RELEASE_EPOCH})
  string(TIMESTAMP CLERESTINE_RELEASE_MONTH "%B %Y" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${given_epoch}")
else()
  string(TIMESTAMP CLERESTINE_RELEASE_EPOCH "%s" UTC)
  string(TIMESTAMP CLERESTINE_RELEASE_MONTH "%B %Y" UTC)
endif()

# The window reads no arguments, so its page is written by hand; clerestine-cli's is made from
# its own --help and --version, so the page cannot say anything the program does not.
configure_file(${CMAKE_SOURCE_DIR}/packaging/clerestine.1.in ${CLERESTINE_MAN_DIR}/clerestine.1 @ONLY)
set(clerestine_docs ${CLERESTINE_MAN_DIR}/clerestine.1.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${CLERESTINE_MAN_DIR}/clerestine.1.gz
                   COMMAND gzip -9nkf ${CLERESTINE_MAN_DIR}/clerestine.1
                   DEPENDS ${CLERESTINE_MAN_DIR}/clerestine.1 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog
                   COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
find_program(CLERESTINE_HELP2MAN help2man)
if(TARGET clerestine-cli AND CLERESTINE_HELP2MAN)
  add_custom_command(OUTPUT ${CLERESTINE_MAN_DIR}/clerestine-cli.1.gz
                     COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CLERESTINE_RELEASE_EPOCH}
                             ${CLERESTINE_HELP2MAN} --no-info --no-discard-stderr
                             --name "remove page headers and footers from Word documents"
                             --include ${CMAKE_SOURCE_DIR}/packaging/clerestine-cli.h2m
                             --output ${CLERESTINE_MAN_DIR}/clerestine-cli.1 $<TARGET_FILE:clerestine-cli>
                     COMMAND gzip -9nf ${CLERESTINE_MAN_DIR}/clerestine-cli.1
                     DEPENDS clerestine-cli ${CMAKE_SOURCE_DIR}/packaging/clerestine-cli.h2m
                     COMMENT "Writing clerestine-cli's manual page from its --help" VERBATIM)
  list(APPEND clerestine_docs ${CLERESTINE_MAN_DIR}/clerestine-cli.1.gz)
  install(FILES ${CLERESTINE_MAN_DIR}/clerestine-cli.1.gz DESTINATION share/man/man1)
elseif(TARGET clerestine-cli)
  message(STATUS "help2man not found: clerestine-cli gets no manual page (install help2man)")
endif()
add_custom_target(clerestine-docs ALL DEPENDS ${clerestine_docs})
install(FILES ${CLERESTINE_MAN_DIR}/clerestine.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CLERESTINE_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME clerestine)
if(TARGET clerestine-cli)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/clerestine-cli.bash
          DESTINATION share/bash-completion/completions RENAME clerestine-cli)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/_clerestine-cli DESTINATION share/zsh/vendor-completions)
endif()

# Debian package: `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clerestine)
set(CPACK_PACKAGE_VENDOR "Clerestine")
set(CPACK_PACKAGE_CONTACT "Clerestine <support@clerestine.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Remove page headers and footers from many Word documents at once")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
# Stripped programs. (CMake 3.25's debug-symbol package lists its files in md5sums under the
# build folder's paths, which lintian rightly refuses, so there is none.)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libpugixml1v5 (>= 1.13), fonts-liberation")
# Older formats need the full Writer (the -nogui one aborts on some documents) and the
# metric-compatible fonts that keep their layout when LibreOffice saves them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer, fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://clerestine.example/")
include(CPack)
