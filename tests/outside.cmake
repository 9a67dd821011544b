# What the programs and tools take from outside: files named on their
# command line, and the names themselves in their messages.
zavovu_test(outside_files_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/outside_files_test.cpp
  LIBS run_program platform_snapshot)
target_compile_definitions(outside_files_tests PRIVATE
  PICSHOW_PROGRAM="$<TARGET_FILE:picshow>" TOOLS_DIR="${CMAKE_BINARY_DIR}/tools")
add_dependencies(outside_files_tests picshow picture_builder_tool build_datafile art2ansi artpack dump2png
  make_icon embed_bytes)

# A bogus DISPLAY still loads the window module, whose desktop libraries
# keep memory to the end as in the window tests.
zavovu_test(quoted_names_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/quoted_names_test.cpp
  LIBS run_program sauce
  ENVIRONMENT ${window_sanitizer_environment})
target_compile_definitions(quoted_names_tests PRIVATE
  READER_PROGRAM="$<TARGET_FILE:reader>" PICSHOW_PROGRAM="$<TARGET_FILE:picshow>"
  TOOLS_DIR="${CMAKE_BINARY_DIR}/tools")
add_dependencies(quoted_names_tests reader picshow zavovu_window picture_builder_tool build_datafile art2ansi
  artpack dump2png make_icon embed_bytes)
