# Reads the release from the Debian changelog and writes the Debian copyright
# file, so that the version, date and licence each have one source.

# Sets OUT to the date (YYYY-MM-DD) of the newest entry of CHANGELOG, and fails
# unless that entry is the project's version.
function(lintaro_release_date changelog out)
  file(STRINGS ${changelog} lines)
  list(GET lines 0 title)
  if(NOT title MATCHES "^lintaro \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "${changelog}: the newest entry is not version ${PROJECT_VERSION}")
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
      list(FIND months ${CMAKE_MATCH_2} month)
      math(EXPR month "${month} + 1")
      if(month LESS 10)
        set(month 0${month})
      endif()
      set(${out} ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog}: no dated entry")
endfunction()

# Writes OUTPUT from TEMPLATE with the copyright holder and the licence text of
# the MIT LICENSE file, in the layout of Debian's machine-readable format.
function(lintaro_write_copyright licence_file template output)
  file(READ ${licence_file} licence)
  if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${licence_file}: expected the MIT licence with one copyright line")
  endif()
  set(LINTARO_COPYRIGHT ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " LINTARO_LICENCE_TEXT " ${text}")
  configure_file(${template} ${output} @ONLY)
endfunction()
