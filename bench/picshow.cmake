zavovu_bench(picshow_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picshow_bench.cpp
  LIBS picshow_logic)
target_compile_definitions(picshow_bench PRIVATE PICSHOW_IMAGE="${ZAVOVU_BIN_DIR}/PICSHOW.EXE")
add_dependencies(picshow_bench picture_image)
