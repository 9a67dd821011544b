zavovu_test(articles_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_data_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_text_viewer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_viewer_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_article_text_test.cpp
  LIBS reader_articles)

zavovu_test(articles_datafile_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/articles_datafile_test.cpp
  LIBS datafile_layout reader_articles)

# The articles through a real terminal: the magazine and its data file run
# in tmux from the directory they were built into.
zavovu_test(articles_tmux_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/articles_tmux_test.cpp
  LIBS tmux_driver)
target_compile_definitions(articles_tmux_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
add_dependencies(articles_tmux_tests reader datafile)
