# Installs the game as a Debian game: the program as games/grumbit (with bin/grumbit linking to it, so
# it is on every user's PATH), its data in share/games/grumbit/, the desktop entry, the icons drawn by
# tools/make_pictures and the AppStream metainfo. The program finds its data from its own location and
# keeps the player's files in the XDG folders. `cpack -G DEB` in the build folder packs the same.

set(GRUMBIT_APP_ID org.grumbit.Grumbit)
set(GRUMBIT_DATA_DESTINATION share/games/grumbit)

install(TARGETS grumbit RUNTIME DESTINATION games)
install(CODE [[
  set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${bin}")
  file(CREATE_LINK ../games/grumbit "${bin}/grumbit" SYMBOLIC)
  message(STATUS "Installing: ${bin}/grumbit -> ../games/grumbit")
]])

# The staged data without what the staged game keeps for its player (settings, screenshots), the
# staging stamps and the icons, which go to the desktop's folder.
install(DIRECTORY ${GRUMBIT_GAME_DIR}/ DESTINATION ${GRUMBIT_DATA_DESTINATION}
  PATTERN ".*" EXCLUDE
  REGEX "^${GRUMBIT_GAME_DIR}/(grumbit|cfg|icons|screenshots)$" EXCLUDE)
# The shipped defaults, copied into the player's configuration folder on the first run, and a
# configuration file that leaves the archive's place to the game.
install(FILES ${PROJECT_SOURCE_DIR}/data/cfg/settings.xml ${PROJECT_SOURCE_DIR}/dist/grumbit.cfg
  DESTINATION ${GRUMBIT_DATA_DESTINATION}/cfg)

install(DIRECTORY ${GRUMBIT_GAME_DIR}/icons/ DESTINATION share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${GRUMBIT_APP_ID}.desktop DESTINATION share/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/${GRUMBIT_APP_ID}.metainfo.xml
  ${PROJECT_BINARY_DIR}/${GRUMBIT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${GRUMBIT_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grumbit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Grumbit 3D developers <grumbit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cartoon 3D game: eat what is smaller than you and grow")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a small creature through the level, eat what is smaller than\n\
yourself and grow as you eat; after 30 meals touch the goal to win.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries the program links, as dpkg-shlibdeps finds them; OpenGL also needs a driver, and
# Mesa's runs without a GPU.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
