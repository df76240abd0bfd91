# `cmake --install`: an application bundle on macOS; elsewhere the program with its desktop entry and icon.
# The executables that the program starts are installed beside it, where it looks for them.
include(GNUInstallDirs)
set(programs korvalune korvalune-html korvalune-image)

if(APPLE)
    set(program_folder Korvalune.app/Contents/MacOS)
    configure_file(packaging/Info.plist.in Info.plist @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Info.plist DESTINATION Korvalune.app/Contents)
    install(FILES icons/icon.icns DESTINATION Korvalune.app/Contents/Resources)
    set_target_properties(${programs} PROPERTIES INSTALL_RPATH_USE_LINK_PATH ON)
else()
    set(program_folder ${CMAKE_INSTALL_BINDIR})
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    set(entry ${CMAKE_CURRENT_BINARY_DIR}/app.korvalune.desktop.desktop)
    # Written while installing, as `--prefix` may name another place than the build knew.
    install(CODE "
        cmake_path(APPEND CMAKE_INSTALL_PREFIX [[${program_folder}]] korvalune OUTPUT_VARIABLE program)
        cmake_path(ABSOLUTE_PATH program)
        configure_file([[${CMAKE_CURRENT_LIST_DIR}/desktop-entry.in]] [[${entry}]] @ONLY)")
    install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES icons/32x32.png DESTINATION ${icons}/32x32/apps RENAME app.korvalune.desktop.png)
    install(FILES icons/128x128.png DESTINATION ${icons}/128x128/apps RENAME app.korvalune.desktop.png)
    install(FILES icons/128x128@2x.png DESTINATION ${icons}/256x256/apps RENAME app.korvalune.desktop.png)
endif()

install(TARGETS ${programs} RUNTIME DESTINATION ${program_folder})
