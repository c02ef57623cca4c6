# SPDX-License-Identifier: MIT
# CPack reads this once for each package it makes: the installer is
# voskelin-<version>-win64-setup.exe, the zip voskelin-<version>-win64.zip.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
