# --help, --version and usage errors of every program and tool.
zavovu_test(command_line_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  LIBS run_program)
target_compile_definitions(command_line_tests PRIVATE
  READER_PROGRAM="$<TARGET_FILE:reader>" PICSHOW_PROGRAM="$<TARGET_FILE:picshow>"
  TOOLS_DIR="${CMAKE_BINARY_DIR}/tools" ZAVOVU_VERSION="${PROJECT_VERSION}"
  PICSHOW_IMAGE="${ZAVOVU_PICTURE_IMAGE}")
add_dependencies(command_line_tests reader picshow art2ansi artpack build_datafile dump2png embed_bytes
  picture_builder_tool scene_render make_icon asm_layout picture_image)
