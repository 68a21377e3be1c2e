# Reads packaging/releases and sets, for the files made from it:
#   BINQUELM_RELEASE_DATE       the newest release's date (YYYY-MM-DD)
#   BINQUELM_APPSTREAM_RELEASES the <release> elements of the AppStream metainfo
#   BINQUELM_DEBIAN_CHANGELOG   the text of the Debian changelog
# The newest release must be the project's version, so that every file carries the same one.

# "2026-12-15" -> "Tue, 15 Dec 2026 12:00:00 +0000"
function(binquelm_rfc2822_date iso_date result)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${iso_date}")
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  math(EXPR month_index "${month} - 1")
  # Sakamoto's day of the week, 0 = Sunday.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_offsets ${month_index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month_index} month_name)
  set(${result} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 12:00:00 +0000"
      PARENT_SCOPE)
endfunction()

set(BINQUELM_APPSTREAM_RELEASES "")
set(BINQUELM_DEBIAN_CHANGELOG "")
set(release_version "")
set(change "")  # the change being read, its lines joined by spaces

macro(binquelm_end_change)
  if(NOT change STREQUAL "")
    string(REPLACE "&" "&amp;" change "${change}")
    string(REPLACE "<" "&lt;" change "${change}")
    string(REPLACE ">" "&gt;" change "${change}")
    string(APPEND BINQUELM_APPSTREAM_RELEASES "          <li>${change}</li>\n")
    set(change "")
  endif()
endmacro()

macro(binquelm_end_release)
  binquelm_end_change()
  if(NOT release_version STREQUAL "")
    string(APPEND BINQUELM_APPSTREAM_RELEASES
           "        </ul>\n      </description>\n    </release>\n")
    binquelm_rfc2822_date(${release_date} stamp)
    string(APPEND BINQUELM_DEBIAN_CHANGELOG "\n -- ${BINQUELM_MAINTAINER}  ${stamp}\n")
  endif()
endmacro()

# Read as a CMake list of lines, with the characters lists treat specially stood in for.
file(READ "${CMAKE_CURRENT_LIST_DIR}/releases" release_text)
string(REPLACE ";" "_binquelm_semicolon_" release_text "${release_text}")
string(REPLACE "[" "_binquelm_open_bracket_" release_text "${release_text}")
string(REPLACE "]" "_binquelm_close_bracket_" release_text "${release_text}")
string(REPLACE "\n" ";" release_lines "${release_text}")
foreach(line IN LISTS release_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    if(release_version STREQUAL "")
      set(BINQUELM_RELEASE_VERSION ${CMAKE_MATCH_1})
      set(BINQUELM_RELEASE_DATE ${CMAKE_MATCH_2})
    else()
      binquelm_end_release()
      string(APPEND BINQUELM_DEBIAN_CHANGELOG "\n")
    endif()
    set(release_version ${CMAKE_MATCH_1})
    set(release_date ${CMAKE_MATCH_2})
    string(APPEND BINQUELM_APPSTREAM_RELEASES
           "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
           "      <description>\n        <ul>\n")
    string(APPEND BINQUELM_DEBIAN_CHANGELOG
           "${PROJECT_NAME} (${release_version}) unstable; urgency=medium\n\n")
  elseif(line MATCHES "^- (.+)$" AND NOT release_version STREQUAL "")
    binquelm_end_change()
    set(change "${CMAKE_MATCH_1}")
    string(APPEND BINQUELM_DEBIAN_CHANGELOG "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.+)$" AND NOT change STREQUAL "")
    string(APPEND change " ${CMAKE_MATCH_1}")
    string(APPEND BINQUELM_DEBIAN_CHANGELOG "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "packaging/releases: cannot read the line '${line}'")
  endif()
endforeach()
binquelm_end_release()
string(STRIP "${BINQUELM_APPSTREAM_RELEASES}" BINQUELM_APPSTREAM_RELEASES)
foreach(text BINQUELM_APPSTREAM_RELEASES BINQUELM_DEBIAN_CHANGELOG)
  string(REPLACE "_binquelm_semicolon_" ";" ${text} "${${text}}")
  string(REPLACE "_binquelm_open_bracket_" "[" ${text} "${${text}}")
  string(REPLACE "_binquelm_close_bracket_" "]" ${text} "${${text}}")
endforeach()

if(NOT BINQUELM_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "packaging/releases: the newest release is '${BINQUELM_RELEASE_VERSION}', the project's "
    "version ${PROJECT_VERSION}; add the release ${PROJECT_VERSION} with its date and changes")
endif()
