# The terminal display: key decoding, presenting, and the driver the
# end-to-end tests run programs through.
zavovu_test(terminal_tmux_driver_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_tmux_driver_test.cpp
  LIBS tmux_driver)
zavovu_test(terminal_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/terminal_console_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_presenter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_pixel_colours_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_row_shift_test.cpp

    ${CMAKE_CURRENT_LIST_DIR}/terminal_stall_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_notice_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_charset_test.cpp
  LIBS util)

# The probe: a tiny program on the terminal display, driven through tmux.
add_executable(terminal_probe ${CMAKE_CURRENT_LIST_DIR}/terminal_probe.cpp)
target_link_libraries(terminal_probe PRIVATE ${zavovu_platform_all})
set_target_properties(terminal_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
zavovu_test(terminal_e2e_tests KIND terminal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_e2e_test.cpp
  LIBS tmux_driver)
add_dependencies(terminal_e2e_tests terminal_probe)
target_compile_definitions(terminal_e2e_tests PRIVATE ZAVOVU_PROBE="$<TARGET_FILE:terminal_probe>")

# The key hints under the screen of the real reader, through tmux.
zavovu_test(terminal_key_hints_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_key_hints_test.cpp
  LIBS tmux_driver)
target_compile_definitions(terminal_key_hints_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
add_dependencies(terminal_key_hints_tests reader datafile)
