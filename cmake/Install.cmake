# Installing the program (`cmake --install build --prefix DIR`) and its Debian package
# (`make package`: lasso_VERSION_ARCH.deb). The program finds its data at ../share/lasso/data beside
# its bin/ folder (platform/DataDir.h), so the prefix may be anywhere.
include(GNUInstallDirs)

# The id of the desktop entry, the icons and the AppStream metadata (reverse DNS).
set(LASSO_APP_ID "org.lassogame.Lasso" CACHE STRING "Application id of the desktop entry and metadata")
set(LASSO_MAINTAINER "Lasso developers <lasso@lassogame.org>" CACHE STRING "Package maintainer")
# SPDX: the game has no licence chosen yet, so all rights stay reserved.
set(LASSO_PROJECT_LICENSE "LicenseRef-proprietary")
set(LASSO_RELEASE_DATE 2027-01-04)  # of the version in project(); a release changes both
set(LASSO_RELEASE_DATE_RFC2822 "Mon, 04 Jan 2027 00:00:00 +0000")

set(LASSO_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/lasso.desktop.in ${LASSO_PACKAGING}/${LASSO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/lasso.metainfo.xml.in
               ${LASSO_PACKAGING}/${LASSO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${LASSO_PACKAGING}/changelog @ONLY)

# The icons, drawn from the game's own sprite (data/sprites/app.json#app_icon, tools/sprites/app.py)
# by the game's renderer at each of the usual sizes.
add_executable(lasso_render_icon ${CMAKE_SOURCE_DIR}/tools/icons/render_icon.cpp)
target_link_libraries(lasso_render_icon PRIVATE engine)
set(LASSO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(LASSO_ICONS ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
set(icon_args)
foreach(size ${LASSO_ICON_SIZES})
  set(file ${LASSO_ICONS}/${size}x${size}/apps/${LASSO_APP_ID}.png)
  file(MAKE_DIRECTORY ${LASSO_ICONS}/${size}x${size}/apps)
  list(APPEND icon_files ${file})
  list(APPEND icon_args ${size}:${file})
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND lasso_render_icon ${CMAKE_SOURCE_DIR}/data "sprites/app.json#app_icon" ${icon_args}
  DEPENDS lasso_render_icon ${CMAKE_SOURCE_DIR}/data/sprites/app.json
  COMMENT "Drawing the icons" VERBATIM)

# The man page, from `lasso --help` and `lasso --version`; the changelog Debian asks for.
find_program(HELP2MAN help2man)
set(packaging_files ${icon_files} ${LASSO_PACKAGING}/changelog.gz)
add_custom_command(OUTPUT ${LASSO_PACKAGING}/changelog.gz
  COMMAND gzip -9nc ${LASSO_PACKAGING}/changelog > ${LASSO_PACKAGING}/changelog.gz
  DEPENDS ${LASSO_PACKAGING}/changelog)
if(HELP2MAN)
  add_custom_command(OUTPUT ${LASSO_PACKAGING}/lasso.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --source=Lasso
            "--name=a physics puzzle game: one rope round every gem" --output=${LASSO_PACKAGING}/lasso.6
            $<TARGET_FILE:lasso>
    COMMAND gzip -9nf ${LASSO_PACKAGING}/lasso.6
    DEPENDS lasso
    COMMENT "Writing the man page from lasso --help")
  list(APPEND packaging_files ${LASSO_PACKAGING}/lasso.6.gz)
  install(FILES ${LASSO_PACKAGING}/lasso.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man is missing (tools/install-deps.sh installs it): no man page is installed")
endif()
add_custom_target(lasso_packaging ALL DEPENDS ${packaging_files})

install(TARGETS lasso RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lasso/data)
install(FILES ${LASSO_PACKAGING}/${LASSO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LASSO_PACKAGING}/${LASSO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${LASSO_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${LASSO_PACKAGING}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Depends: the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lasso)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LASSO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LASSO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: one rope round every gem")
# CPack writes the summary as the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Draw one stroke: a rope follows it from its anchor, closes back into a loop,
 tightens by itself and drags together whatever it holds. A level is won when
 every gem lies inside the loop and no trash does. Winning pays coins, which
 buy new characters and ropes in the shop.")
# Not "games": Debian keeps that section for programs in /usr/games, and this one is in bin/.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # lasso_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Their checks. The package is a release build's: the sanitizer builds leave it out.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME install.desktop_entry
           COMMAND ${DESKTOP_FILE_VALIDATE} ${LASSO_PACKAGING}/${LASSO_APP_ID}.desktop)
endif()
if(APPSTREAMCLI)
  add_test(NAME install.metainfo
           COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${LASSO_PACKAGING}/${LASSO_APP_ID}.metainfo.xml)
endif()
if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  add_test(NAME install.debian_package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/deb.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(install.debian_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
