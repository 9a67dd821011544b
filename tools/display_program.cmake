# The 8086 display program: asm_layout writes the image layout as a NASM
# include from picshow/image_layout.h, nasm assembles
# picshow/display_program.asm with its listing beside it in
# build/generated/, and the build stops if the code outgrows its area.
# tools/picture.cmake embeds the result into the picture builder.
#
# Run as a script (cmake -DPROGRAM=display_program.bin
# -DLIMIT_FROM=image_layout.inc -P display_program.cmake) it is that size
# check: the code must fit CodeStart up to CodeEnd.
if(CMAKE_SCRIPT_MODE_FILE)
  file(SIZE ${PROGRAM} code_bytes)
  file(STRINGS ${LIMIT_FROM} start_line REGEX "^CodeStart equ")
  file(STRINGS ${LIMIT_FROM} end_line REGEX "^CodeEnd equ")
  string(REGEX REPLACE "^CodeStart equ 0([0-9A-F]+)h$" "\\1" start_hex "${start_line}")
  string(REGEX REPLACE "^CodeEnd equ 0([0-9A-F]+)h$" "\\1" end_hex "${end_line}")
  math(EXPR area_bytes "0x${end_hex} - 0x${start_hex}")
  math(EXPR last_byte "0x${start_hex} + ${code_bytes} - 1" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR last_allowed "0x${end_hex} - 1" OUTPUT_FORMAT HEXADECIMAL)
  if(code_bytes GREATER area_bytes)
    file(REMOVE ${PROGRAM})
    message(FATAL_ERROR "The display program is ${code_bytes} bytes and would end at ${last_byte}; "
                        "its area, 0x${start_hex} to ${last_allowed}, holds ${area_bytes}. Make it smaller.")
  endif()
  message(STATUS "The display program: ${code_bytes} of ${area_bytes} bytes, the last at ${last_byte}")
  return()
endif()

find_program(ZAVOVU_NASM nasm REQUIRED)

add_executable(asm_layout ${CMAKE_CURRENT_LIST_DIR}/asm_layout.cpp)
# The image layout of the program it assembles for.
zavovu_folder_headers(asm_layout picshow)
target_link_libraries(asm_layout PRIVATE platform)
set_target_properties(asm_layout PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(ZAVOVU_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(ZAVOVU_LAYOUT_INC ${ZAVOVU_GENERATED}/image_layout.inc)
set(ZAVOVU_DISPLAY_SOURCE ${PROJECT_SOURCE_DIR}/picshow/display_program.asm)
set(ZAVOVU_DISPLAY_PROGRAM ${ZAVOVU_GENERATED}/display_program.bin)
set(ZAVOVU_DISPLAY_LISTING ${ZAVOVU_GENERATED}/display_program.lst)

add_custom_command(
  OUTPUT ${ZAVOVU_LAYOUT_INC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAVOVU_GENERATED}
  COMMAND asm_layout ${ZAVOVU_LAYOUT_INC}
  DEPENDS asm_layout
  COMMENT "Writing the image layout for the assembler"
  VERBATIM)
add_custom_command(
  OUTPUT ${ZAVOVU_DISPLAY_PROGRAM} ${ZAVOVU_DISPLAY_LISTING}
  COMMAND ${ZAVOVU_NASM} -f bin -w+all -I ${ZAVOVU_GENERATED}/ -l ${ZAVOVU_DISPLAY_LISTING}
          -o ${ZAVOVU_DISPLAY_PROGRAM} ${ZAVOVU_DISPLAY_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${ZAVOVU_DISPLAY_PROGRAM} -DLIMIT_FROM=${ZAVOVU_LAYOUT_INC}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${ZAVOVU_DISPLAY_SOURCE} ${ZAVOVU_LAYOUT_INC} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Assembling the display program"
  VERBATIM)
add_custom_target(display_program DEPENDS ${ZAVOVU_DISPLAY_PROGRAM})
