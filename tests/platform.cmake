zavovu_test(platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cp437_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_buffer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snapshot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_damage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wait_clock_test.cpp)
