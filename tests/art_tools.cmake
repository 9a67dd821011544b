zavovu_test(art_tools_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/art_source_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_packer_test.cpp
  LIBS screen_packer reader_screen)
