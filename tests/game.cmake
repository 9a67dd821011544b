# The title board: the board itself, the game on it, the score and menus.
zavovu_test(game_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/game_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_play_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_loop_test.cpp
  LIBS reader_game)

# A copy of the reader alone in a directory of its own, with no data file
# beside it or installed above it: the tests that run it see only what
# their current directory holds.
set(ZAVOVU_LONE_READER ${CMAKE_BINARY_DIR}/tests/lone/reader)
# The snapshot module goes with it, as it does with every installed copy.
add_custom_command(
  OUTPUT ${ZAVOVU_LONE_READER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:reader> ${ZAVOVU_LONE_READER}
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:zavovu_snapshot>
          ${CMAKE_BINARY_DIR}/tests/lone/$<TARGET_FILE_NAME:zavovu_snapshot>
  DEPENDS reader zavovu_snapshot
  VERBATIM)
add_custom_target(lone_reader DEPENDS ${ZAVOVU_LONE_READER})

# The program itself, run headless end to end from a directory of the test's.
zavovu_test(game_program_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_program_test.cpp)
target_compile_definitions(game_program_tests PRIVATE READER_PROGRAM="${ZAVOVU_LONE_READER}")
add_dependencies(game_program_tests lone_reader)

# Driven for real through tmux, in the terminal display.
zavovu_test(game_tmux_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_tmux_test.cpp
  LIBS reader_game tmux_driver)
target_compile_definitions(game_tmux_tests PRIVATE READER_PROGRAM="${ZAVOVU_LONE_READER}")
add_dependencies(game_tmux_tests lone_reader)


# The built reader started from anywhere, and an installed tree of it.
zavovu_test(data_file_search_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_file_search_test.cpp
  LIBS run_program)
target_compile_definitions(data_file_search_tests PRIVATE READER_PROGRAM="$<TARGET_FILE:reader>"
  ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
add_dependencies(data_file_search_tests reader datafile)
