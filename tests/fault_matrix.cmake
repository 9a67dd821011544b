# The fault matrix: the real programs, end to end, under broken data files,
# hostile keys, signals and terminals that misbehave.
zavovu_test(fault_matrix_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_headless_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_outputs_test.cpp)
target_compile_definitions(fault_matrix_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}"
  ZAVOVU_LONE_READER="${ZAVOVU_LONE_READER}")
add_dependencies(fault_matrix_tests lone_reader picshow datafile)

# The same programs in a real terminal (tmux), started from a shell.
zavovu_test(fault_matrix_terminal_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_terminal_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_eight_bit_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/terminal_model.cpp
  LIBS tmux_driver util)
target_compile_definitions(fault_matrix_terminal_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}"
  ZAVOVU_LONE_READER="${ZAVOVU_LONE_READER}")
add_dependencies(fault_matrix_terminal_tests lone_reader datafile picshow)
