# `make package`: a Debian package of what the install rules put in place, and
# the names the desktop files share with it.
set(TC_APP_ID com.tinychefs.kitchen)
# The project's home page and bug tracker, for the package, its copyright file
# and the metainfo. Neither exists yet: the defaults are placeholders in the
# reserved .example domain, to be set when the project publishes, e.g.
#   cmake -DTC_HOMEPAGE_URL=https://... -DTC_BUGTRACKER_URL=https://...
set(TC_HOMEPAGE_URL "https://tiny-chefs.example/" CACHE STRING
  "The project's home page (the default is a placeholder: no home page exists yet)")
set(TC_BUGTRACKER_URL "https://tiny-chefs.example/issues" CACHE STRING
  "Where players and packagers report bugs (the default is a placeholder: no bug tracker exists yet)")
set(TC_SCREENSHOTS_URL "https://www.tinychefs.com/screenshots" CACHE STRING
  "Web address where docs/screenshots/ is published (AppStream takes screenshots by web address only)")
set(TC_MAINTAINER "Tiny Chefs developers <developers@tinychefs.com>" CACHE STRING "The package's maintainer")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiny-chefs)
set(CPACK_PACKAGE_VENDOR "Tiny Chefs developers")
set(CPACK_PACKAGE_CONTACT "${TC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cooking game for children of 3 to 8")
# One paragraph of lines under 80 characters, as Debian shows it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A child picks a dish (a burger, a cake, ice cream with cupcakes or a pizza)"
  "and cooks it step by step with one finger or the mouse: dragging ingredients"
  "into bowls and pans, switching on the oven, turning a whisk while a bar fills,"
  "choosing creams and decorations. Every action gets a cheer and a star burst,"
  "a pointing hand shows what to do next, and there is no score and no failure."
  "The game carries advertising.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TC_HOMEPAGE_URL}")
# The libraries come from what the binary links (SDL itself). The font is read
# at run time, and libcurl, SDL_image, SDL_mixer and SDL_ttf are opened at run
# time (platform/shared_library.h), so those are named here; the versions are
# the first with every function the game calls.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-quicksand"
  "libcurl4 (>= 7.85.0) | libcurl3-gnutls (>= 7.85.0)"
  "libsdl2-image-2.0-0 (>= 2.6.0)"
  "libsdl2-mixer-2.0-0 (>= 2.6.0)"
  "libsdl2-ttf-2.0-0 (>= 2.20.0)")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
include(CPack)
