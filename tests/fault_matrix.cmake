# The fault matrix: the real programs, end to end, under broken data files,
# hostile keys, signals and terminals that misbehave.
zavovu_test(fault_matrix_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_headless_test.cpp
  LIBS platform)
target_compile_definitions(fault_matrix_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}"
  ZAVOVU_LONE_READER="${ZAVOVU_LONE_READER}")
add_dependencies(fault_matrix_tests lone_reader datafile)

# The same programs in a real terminal (tmux), started from a shell.
zavovu_test(fault_matrix_terminal_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_terminal_test.cpp
  LIBS tmux_driver platform)
target_compile_definitions(fault_matrix_terminal_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}"
  ZAVOVU_LONE_READER="${ZAVOVU_LONE_READER}")
add_dependencies(fault_matrix_terminal_tests lone_reader datafile picshow)
