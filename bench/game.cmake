# The title board on the terminal display, through a pseudo-terminal.
zavovu_bench(game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp LIBS util)
target_compile_definitions(game_bench PRIVATE READER_PROGRAM="$<TARGET_FILE:reader>")
add_dependencies(game_bench reader)
