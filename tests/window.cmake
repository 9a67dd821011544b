# The window display and text pictures: the font, the picture of a text
# screen, key translation and scaling, which need no desktop.
zavovu_test(window_unit_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/window_font_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_agreement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_scale_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_surface_test.cpp
  LIBS window_display)
add_dependencies(window_unit_tests dump2png)
target_compile_definitions(window_unit_tests PRIVATE DUMP2PNG_PATH="$<TARGET_FILE:dump2png>")

# The window on a private X server (Xvfb), typed into with xdotool.
find_package(X11 REQUIRED)
add_library(window_xserver STATIC ${CMAKE_CURRENT_LIST_DIR}/window_xserver.cpp)
target_include_directories(window_xserver PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(window_xserver PUBLIC ${zavovu_platform_all} X11::X11)

# The desktop libraries (D-Bus, Mesa) keep memory until the process ends,
# which the leak checker would report as ours; every other check stays on.
set(window_sanitizer_environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1")

# The one console over every host that runs here: headless, the terminal
# on a pseudo-terminal, the window on a private X server.
zavovu_test(console_core_tests KIND window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_core_test.cpp
  LIBS window_display window_xserver util
  ENVIRONMENT ${window_sanitizer_environment})

zavovu_test(window_display_tests KIND window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_display_test.cpp
  LIBS window_display window_xserver
  ENVIRONMENT ${window_sanitizer_environment})
# Xvfb draws on the processor, so the window takes its surface there; the
# same tests again on the texture path that a GPU gets.
zavovu_kind_properties(window_properties window)
gtest_discover_tests(window_display_tests TEST_PREFIX "texture_path:"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_TIMEOUT 30
  PROPERTIES ${window_properties} ENVIRONMENT "${window_sanitizer_environment};PC_WINDOW_PRESENT=texture")

# The window's surface grabbed back against the snapshot picture, on the
# real title board and menus.
zavovu_test(window_surface_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_surface_readback_test.cpp
  LIBS window_display window_xserver reader_game
  ENVIRONMENT ${window_sanitizer_environment})
target_compile_definitions(window_surface_tests PRIVATE ZAVOVU_BIN_DIR="${ZAVOVU_BIN_DIR}")
if(TARGET datafile)
  add_dependencies(window_surface_tests datafile)
endif()

# A small program on the real display code, and the programs themselves.
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE ${zavovu_platform_all})
set_target_properties(window_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
# The probe loads the window and snapshot modules from its own directory,
# as the programs do from theirs: links to the ones built there.
add_dependencies(window_probe zavovu_window zavovu_snapshot)
add_custom_command(TARGET window_probe POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:zavovu_window>
          $<TARGET_FILE_DIR:window_probe>/$<TARGET_FILE_NAME:zavovu_window>
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:zavovu_snapshot>
          $<TARGET_FILE_DIR:window_probe>/$<TARGET_FILE_NAME:zavovu_snapshot>)

zavovu_test(window_program_tests KIND window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_program_test.cpp
  LIBS window_display window_xserver
  ENVIRONMENT ${window_sanitizer_environment})
add_dependencies(window_program_tests window_probe)
target_compile_definitions(window_program_tests PRIVATE PROBE_PATH="$<TARGET_FILE:window_probe>")
add_dependencies(window_program_tests reader picshow)
if(TARGET datafile)
  add_dependencies(window_program_tests datafile)
endif()
target_compile_definitions(window_program_tests PRIVATE
  READER_PATH="$<TARGET_FILE:reader>" PICSHOW_PATH="$<TARGET_FILE:picshow>")
