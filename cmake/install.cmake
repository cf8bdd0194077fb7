# Installing the desktop game (cmake --install) and its Debian package (cpack -G DEB).
#   bin/whisker-run
#   share/whisker-run/            scenes, templates, art and the synthesised sounds (sounds/)
#   share/applications/           the launcher entry
#   share/icons/hicolor/scalable/apps/  the icon
#   share/metainfo/               the AppStream description software centres show
# The game finds share/whisker-run from its own location (WR_INSTALLED_DATA, set with the
# executable in CMakeLists.txt), so an installed game needs no --data.

install(TARGETS whisker-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${WR_INSTALL_DATA_DIR})
install(DIRECTORY ${WR_SOUND_DIR}/ DESTINATION ${WR_INSTALL_DATA_DIR}/sounds FILES_MATCHING PATTERN "*.wav")

configure_file(${CMAKE_SOURCE_DIR}/packaging/whisker-run.desktop.in ${CMAKE_BINARY_DIR}/packaging/${WR_APP_ID}.desktop
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/whisker-run.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${WR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${WR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${WR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The browser page's icon is the game's icon everywhere.
install(FILES ${CMAKE_SOURCE_DIR}/src/frontends/web/site/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WR_APP_ID}.svg)

# The Debian package. Its library dependencies (SDL2 and its image, font and mixer libraries,
# the C and C++ runtimes; Box2D is linked in, third_party/box2d/) come from dpkg-shlibdeps
# (Debian's dpkg-dev) reading the executable; the font it draws its text with is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME whisker-run)
set(CPACK_PACKAGE_VENDOR "Whisker Run")
set(CPACK_PACKAGE_CONTACT "Whisker Run developers <whisker-run@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling runner game with a cat hero")
set(CPACK_PACKAGE_DESCRIPTION "A small 2D side-scrolling runner: the cat stays in place while the \
world scrolls at it. Jump, slide, fire your character's skill, collect fish bones, keep your \
hearts, and spend fish money in the shops between runs. Plays with keyboard, mouse, touch or \
gamepad.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
