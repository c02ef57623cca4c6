# SPDX-License-Identifier: MIT
# The Windows release: an installer (`cpack -G NSIS`) and a portable zip
# (`cpack -G ZIP`) of one folder that holds the programs, the Qt libraries and
# plugins they load, the MinGW runtime they were built with, and the sample
# About files (the Start menu shortcut starts the program in that folder).
# scripts/windows does it all.

# Each library as "destination folder|file".
set(libraries)
if(VOSKELIN_BUILD_GUI)
  foreach(qt_library Core Gui Widgets)
    list(APPEND libraries ".|$<TARGET_FILE:Qt6::${qt_library}>")
  endforeach()
  # Qt loads its plugins from these folders beside the program.
  list(APPEND libraries "platforms|$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>"
       "styles|$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
endif()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The compiler knows no ${runtime}")
  endif()
  list(APPEND libraries ".|${runtime_path}")
endforeach()
foreach(library ${libraries})
  string(REPLACE "|" ";" library "${library}")
  list(GET library 0 folder)
  list(GET library 1 file)
  install(FILES ${file} DESTINATION ${folder})
  # The libraries come with their symbol tables, which the programs do not
  # need: stripped, the folder is a third of the size.
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<PATH:GET_FILENAME,${file}>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/comments.txt ${PROJECT_SOURCE_DIR}/data/vhistory.txt
        DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME "voskelin-${PROJECT_VERSION}-win64")
# The installer's name ends in -setup (cmake/windows_package_names.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/windows_package_names.cmake)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Voskelin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Voskelin)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Start menu shortcut to the program, started in its own folder.
set(CPACK_PACKAGE_EXECUTABLES voskelin Voskelin)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Voskelin)
set(CPACK_NSIS_DISPLAY_NAME Voskelin)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icons/voskelin.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icons/voskelin.ico)
# The icon Windows shows beside the uninstaller in its list of programs.
set(CPACK_NSIS_INSTALLED_ICON_NAME voskelin.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Sharp installer pages on screens scaled above 100 %.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit program, from NSIS's own amd64 stubs.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
