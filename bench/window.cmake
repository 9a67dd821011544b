# The window's cost while the title board idles; it runs its own X server,
# which the window tests' helper provides, behind a relay that counts the
# bytes sent to it.
if(TARGET window_xserver)
  zavovu_bench(window_idle_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_idle_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/x11_byte_counter.cpp
    LIBS window_display window_xserver reader_game)
  target_compile_definitions(window_idle_bench PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
  add_dependencies(window_idle_bench datafile)
endif()
