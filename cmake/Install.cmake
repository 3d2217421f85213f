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

# Debian package: `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clerestine)
set(CPACK_PACKAGE_VENDOR "Clerestine")
set(CPACK_PACKAGE_CONTACT "Clerestine <support@clerestine.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Remove page headers and footers from many Word documents at once")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libzip4 (>= 1.7), libpugixml1v5 (>= 1.13), fonts-liberation")
# Older formats need the full Writer (the -nogui one aborts on some documents) and the
# metric-compatible fonts that keep their layout when LibreOffice saves them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer, fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://clerestine.example/")
include(CPack)
