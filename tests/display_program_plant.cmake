# Every value the layout include gives the display program reaches it: the
# include as built assembles to the built program, and the include with any
# one value changed (a port, a segment, a mode, an offset) assembles to a
# different program or stops the assembler. A value the program spelled as
# a literal of its own would leave the program the same, and fail here.
#
#   cmake -DNASM=nasm -DSOURCE=display_program.asm -DLAYOUT=image_layout.inc
#         -DPROGRAM=display_program.bin -DSCRATCH=dir -P display_program_plant.cmake

function(assemble include_dir output result_var)
  execute_process(COMMAND ${NASM} -f bin -I ${include_dir}/ -o ${output} ${SOURCE}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
endfunction()

set(work ${SCRATCH}/display_program_plant)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(READ ${LAYOUT} layout)

file(WRITE ${work}/image_layout.inc "${layout}")
assemble(${work} ${work}/as_built.bin result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The display program does not assemble from ${LAYOUT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/as_built.bin ${PROGRAM} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${LAYOUT} does not assemble to the built ${PROGRAM}")
endif()

file(STRINGS ${LAYOUT} equates REGEX "^[A-Za-z0-9]+ equ 0[0-9A-F]+h$")
list(LENGTH equates count)
if(count LESS 50)
  message(FATAL_ERROR "Only ${count} values in ${LAYOUT}: is it the layout include?")
endif()
set(unused "")
foreach(line IN LISTS equates)
  string(REGEX REPLACE "^([A-Za-z0-9]+) equ 0([0-9A-F]+)h$" "\\1;\\2" parts "${line}")
  list(GET parts 0 name)
  list(GET parts 1 hex)
  # The lowest bit flipped: a different value of the same size.
  math(EXPR planted "0x${hex} ^ 1" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "\n${line}\n" "\n${name} equ ${planted}\n" planted_layout "${layout}")
  file(WRITE ${work}/image_layout.inc "${planted_layout}")
  assemble(${work} ${work}/planted.bin result)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/planted.bin ${work}/as_built.bin
                    RESULT_VARIABLE differs)
    if(differs EQUAL 0)
      list(APPEND unused "${name} (0${hex}h planted as ${planted})")
    endif()
  endif()
endforeach()
if(unused)
  string(REPLACE ";" "\n  " unused "${unused}")
  message(FATAL_ERROR "A changed value left the display program as it was:\n  ${unused}")
endif()
message(STATUS "All ${count} values of the layout reach the display program")
