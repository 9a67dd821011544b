zavovu_test(png_file_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_file_test.cpp
  LIBS pc_machine)

zavovu_test(picshow_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/picshow_detect_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_modes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_paint_test.cpp
  LIBS picshow_logic picture_builder)

zavovu_test(picture_builder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_builder_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picture_colours_test.cpp
  LIBS picshow_logic picture_builder)

zavovu_test(pc_video_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pc_video_test.cpp ${CMAKE_CURRENT_LIST_DIR}/pc_machine_reset_test.cpp
  LIBS pc_machine)

zavovu_test(picshow_program_tests KIND program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picshow_program_test.cpp
  LIBS pc_machine run_program)
target_compile_definitions(picshow_program_tests PRIVATE
  PICSHOW_PROGRAM="${ZAVOVU_BIN_DIR}/picshow"
  PICTURE_IMAGE="${ZAVOVU_BIN_DIR}/PICSHOW.EXE"
  SCENE_PICTURE="${CMAKE_BINARY_DIR}/generated/scene.png")
add_dependencies(picshow_program_tests picshow)

zavovu_test(picshow_tmux_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picshow_tmux_test.cpp
  LIBS tmux_driver)
target_compile_definitions(picshow_tmux_tests PRIVATE PICSHOW_PROGRAM="$<TARGET_FILE:picshow>")
add_dependencies(picshow_tmux_tests picshow)
