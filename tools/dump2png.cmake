# dump2png: a text screen dump to a PNG picture through the VGA font.
add_executable(dump2png ${CMAKE_CURRENT_LIST_DIR}/dump2png.cpp)
target_link_libraries(dump2png PRIVATE platform_snapshot)
set_target_properties(dump2png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
