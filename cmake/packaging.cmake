# SPDX-License-Identifier: MIT
# Packages of what `cmake --install` puts in place. On Linux a Debian package:
# `cpack -G DEB` in the build folder (scripts/package does it all). Library
# dependencies come from dpkg-shlibdeps; Qt's platform plugins are loaded at
# run time, so no library names them and they are listed by hand. The Windows
# installer and zip are made in cmake/windows_package.cmake.
set(CPACK_PACKAGE_NAME voskelin)
set(CPACK_PACKAGE_VENDOR "${VOSKELIN_VENDOR}")
# The maintainer, for the package and its changelog.
set(VOSKELIN_MAINTAINER "Voskelin developers <developers@voskelin.example>")
set(CPACK_PACKAGE_CONTACT "${VOSKELIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn text into a binary cloud and back")
set(CPACK_PACKAGE_DESCRIPTION
    "Voskelin writes every character of a text as its byte code in base 2, words\n"
    "separated by single spaces, live as you type, and reads such a binary cloud\n"
    "back into text. The command-line filter voskelin-cloud converts files of any\n"
    "size the same way.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The programs go in without their symbol tables; no debug package is made.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  include(CPack)
  return()
endif()

# The package installs where the build was configured to (scripts/package
# sets /usr): the menu entry names that folder as the program's start folder.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/voskelin)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright)

# A native package's changelog, made from the program's version history.
set(changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DHISTORY=${PROJECT_SOURCE_DIR}/data/vhistory.txt
          -DVERSION=${PROJECT_VERSION} "-DMAINTAINER=${VOSKELIN_MAINTAINER}"
          -DDATE=${VOSKELIN_RELEASE_DATE} -DOUTPUT=${changelog}
          -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/data/vhistory.txt ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  COMMENT "Making the changelog from the version history"
  VERBATIM)
add_custom_target(voskelin_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_dir})
include(CPack)
