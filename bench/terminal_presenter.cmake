# Bytes the terminal presenter sends, side by side with ncurses as a peer.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(NCURSESW QUIET IMPORTED_TARGET ncursesw)
endif()
if(NCURSESW_FOUND)
  zavovu_bench(terminal_presenter_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_presenter_bench.cpp
    LIBS platform art_source PkgConfig::NCURSESW)
  target_compile_definitions(terminal_presenter_bench PRIVATE ZAVOVU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
else()
  message(STATUS "ncursesw not found: no terminal presenter benchmark")
endif()
