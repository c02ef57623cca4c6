# SPDX-License-Identifier: MIT
# Fails when groff finds anything wrong in a manual page (it prints what it
# finds and still succeeds).
#   cmake -DGROFF=/usr/bin/groff -DPAGE=voskelin.1 -P check_man_page.cmake
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${status}):\n${out}")
endif()
