zavovu_test(content_ansi_writer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_ansi_writer_test.cpp
  LIBS ansi_writer)
add_dependencies(content_ansi_writer_tests art2ansi)
target_compile_definitions(content_ansi_writer_tests PRIVATE ZAVOVU_ART2ANSI="$<TARGET_FILE:art2ansi>")

# The magazine's own pages and articles, checked against the table of
# contents and, for the pages, drawn through the magazine's interpreter.
zavovu_test(content_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/content_pages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/content_articles_test.cpp
  LIBS reader_articles ansi_writer sauce)
add_dependencies(content_tests ansi_pages)
target_compile_definitions(content_tests PRIVATE
  ZAVOVU_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
  ZAVOVU_PAGES_DIR="${CMAKE_BINARY_DIR}/pages")

# SAUCE records of shared and editor-saved pages.
zavovu_test(content_sauce_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_sauce_test.cpp
  LIBS datafile_layout sauce)

# British spelling: hunspell's en_GB dictionary and the magazine's own words.
zavovu_test(content_spelling_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_spelling_test.cpp
  LIBS run_program)
target_compile_definitions(content_spelling_tests PRIVATE ZAVOVU_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
