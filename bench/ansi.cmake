# RenderAnsi throughput beside libvterm, the terminal emulator library.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
endif()
if(NOT VTERM_FOUND)
  message(STATUS "libvterm not found: no ANSI benchmark")
  return()
endif()
zavovu_bench(ansi_render_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ansi_render_bench.cpp
  LIBS reader_articles PkgConfig::VTERM)
