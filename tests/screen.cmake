zavovu_test(screen_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/text_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_image_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_time_test.cpp
  LIBS reader_screen)
