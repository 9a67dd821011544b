# The terminal display: key decoding, presenting, and the driver the
# end-to-end tests run programs through.
zavovu_test(terminal_tmux_driver_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_tmux_driver_test.cpp
  LIBS tmux_driver)
zavovu_test(terminal_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/terminal_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_presenter_test.cpp
  LIBS platform)
