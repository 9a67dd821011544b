# The window display and text pictures: the font, the picture of a text
# screen, key translation and scaling, which need no desktop.
zavovu_test(window_unit_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/window_font_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_scale_test.cpp
  LIBS platform)
add_dependencies(window_unit_tests dump2png)
target_compile_definitions(window_unit_tests PRIVATE DUMP2PNG_PATH="$<TARGET_FILE:dump2png>")

# The window on a private X server (Xvfb), typed into with xdotool.
find_package(X11 REQUIRED)
add_library(window_xserver STATIC ${CMAKE_CURRENT_LIST_DIR}/window_xserver.cpp)
target_include_directories(window_xserver PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(window_xserver PUBLIC platform X11::X11)

zavovu_test(window_display_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_display_test.cpp
  LIBS platform window_xserver)
