zavovu_test(articles_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_ansi_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_data_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_text_viewer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/articles_viewer_frame_test.cpp
  LIBS reader_articles)

zavovu_test(articles_datafile_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/articles_datafile_test.cpp
  LIBS datafile_layout reader_articles)
