# The title board on the terminal display, through a pseudo-terminal.
zavovu_bench(game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp LIBS util)
# Its peer for memory: the least a C++ program showing a screen there takes.
add_executable(trivial_terminal_program ${CMAKE_CURRENT_LIST_DIR}/trivial_terminal_program.cpp)
set_target_properties(trivial_terminal_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_compile_definitions(game_bench PRIVATE READER_PROGRAM="$<TARGET_FILE:reader>"
  TRIVIAL_PROGRAM="$<TARGET_FILE:trivial_terminal_program>")
add_dependencies(game_bench reader trivial_terminal_program)
