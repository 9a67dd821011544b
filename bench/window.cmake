# The window's cost while a program idles; it runs its own X server, which
# the window tests' helper provides.
if(TARGET window_xserver)
  zavovu_bench(window_idle_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_idle_bench.cpp
    LIBS window_display window_xserver)
endif()
