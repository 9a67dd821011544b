# Bytes the terminal presenter sends, side by side with ncurses as a peer.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(NCURSESW QUIET IMPORTED_TARGET ncursesw)
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
endif()
if(NCURSESW_FOUND AND VTERM_FOUND)
  # The reader's own screens, run headless on the built data file; libvterm
  # checks what each step makes of them.
  zavovu_bench(terminal_presenter_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_presenter_bench.cpp
    LIBS reader_game PkgConfig::NCURSESW PkgConfig::VTERM)
  target_compile_definitions(terminal_presenter_bench PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
  add_dependencies(terminal_presenter_bench datafile)
else()
  message(STATUS "ncursesw or libvterm not found: no terminal presenter benchmark")
endif()
