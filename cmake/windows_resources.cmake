# SPDX-License-Identifier: MIT
# voskelin_windows_resources(TARGET DESCRIPTION): gives a Windows executable
# the program icon and its version information. Elsewhere it does nothing.
function(voskelin_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(NAME ${target})
  set(DESCRIPTION "${description}")
  set(ICON "${PROJECT_SOURCE_DIR}/resources/icons/voskelin.ico")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not see that the icon changed.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ICON})
endfunction()
