# The README's figures for the site's size are the build's own: the line
# "The site is N KB, M KB with gzip" against site-size.txt, which the web
# build writes. A little drift is let through (the figures are rounded and
# every edit of the page moves them); a stale figure is not.
#
#   cmake -DREADME=README.md -DREPORT=site-size.txt -P readme_site_size.cmake
set(tolerance_pct 5)
file(READ ${README} readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
if(NOT readme MATCHES "The site is ([0-9,]+) KB, ([0-9,]+) KB with gzip")
  message(FATAL_ERROR "${README} has no line \"The site is N KB, M KB with gzip\"")
endif()
string(REPLACE "," "" said_kb ${CMAKE_MATCH_1})
string(REPLACE "," "" said_gzip_kb ${CMAKE_MATCH_2})
if(NOT EXISTS ${REPORT})
  message(FATAL_ERROR "no ${REPORT}: build the site first")
endif()
file(READ ${REPORT} report)
if(NOT report MATCHES "The site: ([0-9]+) KB, ([0-9]+) KB with gzip")
  message(FATAL_ERROR "${REPORT} does not say the site's size")
endif()
set(kb ${CMAKE_MATCH_1})
set(gzip_kb ${CMAKE_MATCH_2})
foreach(pair "said_kb;kb;KB" "said_gzip_kb;gzip_kb;KB with gzip")
  list(GET pair 0 said)
  list(GET pair 1 measured)
  list(GET pair 2 what)
  math(EXPR off "${${said}} - ${${measured}}")
  if(off LESS 0)
    math(EXPR off "-${off}")
  endif()
  math(EXPR limit "${${measured}} * ${tolerance_pct} / 100")
  if(off GREATER limit)
    message(FATAL_ERROR "The README says ${${said}} ${what}, the build measured ${${measured}} ${what}: "
                        "write the build's figures from ${REPORT} into the README")
  endif()
endforeach()
message(STATUS "The README's site size (${said_kb} KB, ${said_gzip_kb} KB with gzip) is the build's (${kb}, ${gzip_kb})")
