# The icons, made with every build (the window sets its own from them, the
# install puts them at the hicolor sizes): the magazine's is a figure of its
# title board, drawn from its art as the VGA shows it, only its own light
# magenta kept, so the black
# around it and the edges of its neighbours are clear; the picture's is the
# middle of the picture. Each region is as tall as it is wide on the 4:3
# screen the PC's taller pixels fill.
include(${CMAKE_CURRENT_LIST_DIR}/icon_regions.cmake)
set(icon_work ${CMAKE_BINARY_DIR}/packaging)
set(title_board ${icon_work}/title-board.png)
set(title_art ${PROJECT_SOURCE_DIR}/content/title_screen.art)
add_custom_command(
  OUTPUT ${title_board}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_work}
  COMMAND artpack ${title_art} --picture ${title_board}
  DEPENDS artpack ${title_art}
  COMMENT "Drawing the title board for the icon"
  VERBATIM)
set(picture_png ${icon_work}/picture.png)
add_custom_command(
  OUTPUT ${picture_png}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_work}
  COMMAND picture_builder_tool extract ${ZAVOVU_PICTURE_IMAGE} ${picture_png}
  DEPENDS picture_builder_tool picture_image ${ZAVOVU_PICTURE_IMAGE}
  COMMENT "Taking the picture out for the icon"
  VERBATIM)
set(ZAVOVU_ICON_DIR ${icon_work}/icons)
set(ZAVOVU_ICON_SIZES 16 32 48 64 128 256)
set(ZAVOVU_ICON_OUTPUTS "")
foreach(size ${ZAVOVU_ICON_SIZES})
  set(dir ${ZAVOVU_ICON_DIR}/hicolor/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${dir}/zavovu.png ${dir}/zavovu-picshow.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND make_icon ${title_board} ${zavovu_board_icon_region} ${size} ${dir}/zavovu.png ${zavovu_board_icon_keep}
    COMMAND make_icon ${picture_png} ${zavovu_picture_icon_region} ${size} ${dir}/zavovu-picshow.png
    DEPENDS make_icon ${title_board} ${picture_png}
    COMMENT "Drawing the ${size}x${size} icons"
    VERBATIM)
  list(APPEND ZAVOVU_ICON_OUTPUTS ${dir}/zavovu.png ${dir}/zavovu-picshow.png)
endforeach()

add_custom_target(icons ALL DEPENDS ${ZAVOVU_ICON_OUTPUTS})

# The window's own icons, 64x64, carried by the window code (the module,
# and the tests that drive the window directly). The rules
# that make them are in this directory, so the library that holds them is
# too (every generator runs a file's rule only for a target of its own
# directory).
set(window_icons ${ZAVOVU_ICON_DIR}/hicolor/64x64/apps)
add_library(window_icons STATIC)
set_target_properties(window_icons PROPERTIES POSITION_INDEPENDENT_CODE ON)
zavovu_embed(window_icons ${window_icons}/zavovu.png platform MagazineIcon)
zavovu_embed(window_icons ${window_icons}/zavovu-picshow.png platform PictureIcon)
target_link_libraries(window_display PUBLIC window_icons)
