# Helpers shared by the end-to-end tests.
# tmux_driver: runs a program in a detached tmux of its own and reads its
# screen back as cells (tests/support/tmux_driver.h).
add_library(tmux_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/support/tmux_driver.cpp)
target_include_directories(tmux_driver PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tmux_driver PUBLIC pc)

# run_program: runs a built program to its end with its output kept
# (tests/support/run_program.h).
add_library(run_program STATIC ${CMAKE_CURRENT_LIST_DIR}/support/run_program.cpp)
target_include_directories(run_program PRIVATE ${PROJECT_SOURCE_DIR})
