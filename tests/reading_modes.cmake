# The magazine read without its screen: --list, --print and --text, run
# whole from the directory the programs and the data file were built into.
zavovu_test(reading_modes_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_modes_test.cpp
  LIBS run_program platform)
target_compile_definitions(reading_modes_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
add_dependencies(reading_modes_tests reader datafile)

# The same on a pseudo-terminal, every byte the program writes kept.
zavovu_test(reading_modes_pty_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_modes_pty_test.cpp
  LIBS util)
target_compile_definitions(reading_modes_pty_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
add_dependencies(reading_modes_pty_tests reader datafile)
