# The title board: the board itself, the game on it, the score and menus.
zavovu_test(game_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/game_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_play_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_loop_test.cpp
  LIBS reader_game)

# The program itself, run headless end to end.
zavovu_test(game_program_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_program_test.cpp
  LIBS platform)
target_compile_definitions(game_program_tests PRIVATE READER_PROGRAM="$<TARGET_FILE:reader>")
add_dependencies(game_program_tests reader)

# Driven for real through tmux, in the terminal display.
zavovu_test(game_tmux_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_tmux_test.cpp
  LIBS reader_game tmux_driver)
target_compile_definitions(game_tmux_tests PRIVATE READER_PROGRAM="$<TARGET_FILE:reader>")
add_dependencies(game_tmux_tests reader)
