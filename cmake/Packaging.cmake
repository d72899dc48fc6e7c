# The Debian package: from the build folder, `cpack -G DEB` makes
# molvek_<version>_<arch>.deb of everything `cmake --install` installs, under
# /usr. Its Depends come from dpkg-shlibdeps (dpkg-dev), which reads the
# libraries the installed programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME molvek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "MOLVEK developers <molvek@localhost>" CACHE STRING
    "The package's Maintainer field: name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench of exact transforms for plain text")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "MOLVEK holds a source pane and a result pane: type, paste or open a text,\n"
    "pick a transform (letter case, sorting, numbering, joining and extracting\n"
    "lines, swapping and reversing words, counting brackets) and get the result.\n"
    "molvek-text runs every transform on the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins at run time, which no library link shows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
