# Inputs the fuzzers found faults with, kept as ordinary tests.
zavovu_test(fuzz_findings_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_findings_test.cpp
  LIBS screen_packer picture_builder reader_screen)
