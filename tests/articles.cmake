zavovu_test(articles_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_render_test.cpp
  LIBS reader_articles)
