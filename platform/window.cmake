# The window display (platform/window_*.cpp) is built as a module,
# zavovu-window.so beside the programs, and loaded only when a window is
# wanted (platform/open_window.cpp): SDL2 pulls in some fifty desktop,
# audio and X11 libraries that a program in a terminal has no use for.
# The VGA font loader (platform/vga_font.cpp) stays in the platform, with
# zlib for the gzip-compressed console font, as text pictures need it too.
find_package(SDL2 REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(platform PUBLIC ZLIB::ZLIB ${CMAKE_DL_LIBS})
# The module takes in the platform code the window uses.
set_target_properties(platform PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB window_display_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/window_*.cpp)
list(FILTER window_display_sources EXCLUDE REGEX "/window_module\\.cpp$")
# The window's code, for the module and for the tests that drive it directly.
add_library(window_display STATIC ${window_display_sources})
target_link_libraries(window_display PUBLIC platform SDL2::SDL2)
set_target_properties(window_display PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(zavovu_window MODULE ${CMAKE_CURRENT_LIST_DIR}/window_module.cpp)
target_link_libraries(zavovu_window PRIVATE window_display)
# One name exported, the entry point; the platform code inside stays the
# module's own.
set_target_properties(zavovu_window PROPERTIES
  PREFIX "" OUTPUT_NAME zavovu-window
  LIBRARY_OUTPUT_DIRECTORY ${ZAVOVU_BIN_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(zavovu_window PRIVATE LINKER:--exclude-libs,ALL)

# Building a program builds the module it loads.
function(zavovu_programs_load_window)
  foreach(program reader picshow)
    if(TARGET ${program})
      add_dependencies(${program} zavovu_window)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zavovu_programs_load_window)
