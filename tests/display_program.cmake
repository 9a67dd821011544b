# The build's size check of the display program (tools/display_program.cmake):
# code that fills its area exactly passes, one byte more stops the build
# with a message naming the sizes.
#
# Run as a script (cmake -DCHECK=... -DLAYOUT=... -DSCRATCH=... -P) it is
# that test.
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(case "1486;0;of 1486 bytes" "1487;1;is 1487 bytes and would end at 0xd6e")
    list(GET case 0 bytes)
    list(GET case 1 fails)
    list(GET case 2 says)
    string(REPEAT "x" ${bytes} code)
    file(WRITE ${SCRATCH}/code.bin "${code}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${SCRATCH}/code.bin -DLIMIT_FROM=${LAYOUT} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if((fails AND result EQUAL 0) OR (NOT fails AND NOT result EQUAL 0))
      message(FATAL_ERROR "${bytes} bytes of code: the check returned ${result}:\n${output}")
    endif()
    string(FIND "${output}" "${says}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${bytes} bytes of code: expected \"${says}\" in:\n${output}")
    endif()
  endforeach()
  return()
endif()

add_test(NAME DisplayProgram.TheBuildStopsWhenTheCodeOutgrowsItsArea
  COMMAND ${CMAKE_COMMAND} -DCHECK=${PROJECT_SOURCE_DIR}/tools/display_program.cmake
          -DLAYOUT=${CMAKE_BINARY_DIR}/generated/image_layout.inc -DSCRATCH=${CMAKE_BINARY_DIR}/tests
          -P ${CMAKE_CURRENT_LIST_FILE})

add_test(NAME DisplayProgram.EveryValueOfTheLayoutIncludeReachesTheProgram
  COMMAND ${CMAKE_COMMAND} -DNASM=${ZAVOVU_NASM} -DSOURCE=${PROJECT_SOURCE_DIR}/picshow/display_program.asm
          -DLAYOUT=${CMAKE_BINARY_DIR}/generated/image_layout.inc
          -DPROGRAM=${CMAKE_BINARY_DIR}/generated/display_program.bin -DSCRATCH=${CMAKE_BINARY_DIR}/tests
          -P ${CMAKE_CURRENT_LIST_DIR}/display_program_plant.cmake)
zavovu_test_kind(unit DisplayProgram.TheBuildStopsWhenTheCodeOutgrowsItsArea
  DisplayProgram.EveryValueOfTheLayoutIncludeReachesTheProgram)
