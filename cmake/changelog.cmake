# SPDX-License-Identifier: MIT
# Makes the package's changelog from the program's version history, so the
# two cannot drift: one Debian changelog entry for the release being built,
# listing every version of the history with its notes.
#   cmake -DHISTORY=vhistory.txt -DVERSION=0.3 -DMAINTAINER="Name <address>"
#         -DDATE=2026-12-15 -DOUTPUT=changelog.gz -P changelog.cmake
foreach(variable HISTORY VERSION MAINTAINER DATE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "changelog.cmake needs -D${variable}=...")
  endif()
endforeach()

file(STRINGS "${HISTORY}" lines ENCODING UTF-8)
set(body "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^[0-9]")  # a version, such as "0.3 (beta 3)"
    string(APPEND body "  * ${line}\n")
  elseif(line MATCHES "^- (.*)$")  # one of its notes
    string(APPEND body "    - ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(body STREQUAL "")
  message(FATAL_ERROR "${HISTORY} holds no version")
endif()

# The trailer wants an RFC 5322 date; noon UTC keeps the day in every zone.
execute_process(COMMAND date -R -u -d "${DATE} 12:00"
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(plain "${folder}/changelog")
file(WRITE "${plain}"
     "voskelin (${VERSION}) unstable; urgency=medium\n\n${body}\n -- ${MAINTAINER}  ${stamp}\n")
execute_process(COMMAND gzip -9nf "${plain}" COMMAND_ERROR_IS_FATAL ANY)
