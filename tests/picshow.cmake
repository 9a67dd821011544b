zavovu_test(png_file_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_file_test.cpp
  LIBS platform)
