# Installs the game as a Debian game: the program as games/grumbit, its data in share/games/grumbit/
# (the font a link to Debian's fonts-freefont-ttf), the manual page, the desktop entry, the icons drawn
# by tools/make_pictures and the AppStream metainfo. The program finds its data from its own location
# and keeps the player's files in the XDG folders. `cpack -G DEB` in the build folder packs the same;
# debian/ builds the Debian source package on these rules. The `uninstall` target removes what
# `cmake --install` installed (build/install_manifest.txt).

set(GRUMBIT_APP_ID org.grumbit.Grumbit)
set(GRUMBIT_DATA_DESTINATION share/games/grumbit)
option(GRUMBIT_INSTALL_STRIP "Strip the installed program (packaging tools that strip it themselves turn this off)" ON)

# `cmake --install` strips unless told otherwise (--strip only ever adds stripping).
if(GRUMBIT_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()
install(TARGETS grumbit RUNTIME DESTINATION games)

# The staged data without what the staged game keeps for its player (settings, screenshots), the
# staging stamps, the icons (which go to the desktop's folder) and the font's copy with its licence.
install(DIRECTORY ${GRUMBIT_GAME_DIR}/ DESTINATION ${GRUMBIT_DATA_DESTINATION}
  PATTERN ".*" EXCLUDE
  PATTERN "FreeUniversal-Bold.*" EXCLUDE
  REGEX "^${GRUMBIT_GAME_DIR}/(grumbit|cfg|icons|screenshots)$" EXCLUDE)
# The font stays Debian's: the game's path to it is a link to the font package's file.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
file(CREATE_LINK ${GRUMBIT_FONT_SOURCE} ${PROJECT_BINARY_DIR}/install-links/FreeUniversal-Bold.ttf SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/install-links/FreeUniversal-Bold.ttf DESTINATION ${GRUMBIT_DATA_DESTINATION}/fonts)
# The shipped defaults, copied into the player's configuration folder on the first run, and a
# configuration file that leaves the archive's place to the game.
install(FILES ${PROJECT_SOURCE_DIR}/data/cfg/settings.xml ${PROJECT_SOURCE_DIR}/dist/grumbit.cfg
  DESTINATION ${GRUMBIT_DATA_DESTINATION}/cfg)

install(DIRECTORY ${GRUMBIT_GAME_DIR}/icons/ DESTINATION share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/dist/grumbit.6 DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${GRUMBIT_APP_ID}.desktop DESTINATION share/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/${GRUMBIT_APP_ID}.metainfo.xml
  ${PROJECT_BINARY_DIR}/${GRUMBIT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${GRUMBIT_APP_ID}.metainfo.xml DESTINATION share/metainfo)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what cmake --install installed")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grumbit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(GRUMBIT_MAINTAINER "Grumbit 3D Maintainer <maintainer@grumbit.invalid>" CACHE STRING
    "Maintainer of the Debian package that cpack makes (a placeholder until the game has one)")
set(CPACK_PACKAGE_CONTACT "${GRUMBIT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cartoon 3D game: eat what is smaller than you and grow")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a small creature through the level, eat what is smaller than\n\
yourself and grow as you eat; after 30 meals touch the goal to win.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries the program links, as dpkg-shlibdeps finds them, and the font the data links to; OpenGL
# also needs a driver, and Mesa's runs without a GPU.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
