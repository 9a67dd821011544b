# PICSHOW.EXE in DOSBox against picshow FILE: tests/dosbox_matrix_test.cpp.
# dosbox_driver runs a DOS program in DOSBox on an Xvfb of its own
# (tests/support/dosbox_driver.h).
add_library(dosbox_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/support/dosbox_driver.cpp)
target_include_directories(dosbox_driver PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(dosbox_driver PUBLIC ${zavovu_platform_all})

# A resident program that makes DOSBox's VGA BIOS report an MCGA's modes.
set(ZAVOVU_MCGA_BIOS ${CMAKE_BINARY_DIR}/tests/MCGABIOS.COM)
add_custom_command(
  OUTPUT ${ZAVOVU_MCGA_BIOS}
  COMMAND ${ZAVOVU_NASM} -f bin -w+all -o ${ZAVOVU_MCGA_BIOS} ${CMAKE_CURRENT_LIST_DIR}/dos/mcga_bios.asm
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/dos/mcga_bios.asm
  COMMENT "Assembling MCGABIOS.COM"
  VERBATIM)
add_custom_target(mcga_bios DEPENDS ${ZAVOVU_MCGA_BIOS})

zavovu_test(dosbox_matrix_tests KIND dosbox
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dosbox_matrix_test.cpp
  LIBS dosbox_driver picture_builder run_program)
target_compile_definitions(dosbox_matrix_tests PRIVATE
  PICSHOW_PROGRAM="$<TARGET_FILE:picshow>"
  PICTURE_BUILDER="$<TARGET_FILE:picture_builder_tool>"
  PICTURE_IMAGE="${ZAVOVU_BIN_DIR}/PICSHOW.EXE"
  MCGA_BIOS="${ZAVOVU_MCGA_BIOS}")
add_dependencies(dosbox_matrix_tests picshow picture_image picture_builder_tool mcga_bios)
