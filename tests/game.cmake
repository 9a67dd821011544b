# The title board: the board itself, the game on it, the score and menus.
zavovu_test(game_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/game_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_play_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_loop_test.cpp
  LIBS reader_game)
