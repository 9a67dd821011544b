# Bytes the terminal presenter sends, side by side with ncurses as a peer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
zavovu_bench(terminal_presenter_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_presenter_bench.cpp
  LIBS platform art_source PkgConfig::NCURSESW)
target_compile_definitions(terminal_presenter_bench PRIVATE ZAVOVU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
