# The picture program's image: the scene is rendered at build time, the
# picture builder wraps it into PICSHOW.EXE in build/bin, and picshow
# embeds the same bytes (picshow/CMakeLists.txt).
add_library(picture_builder STATIC
  ${CMAKE_CURRENT_LIST_DIR}/picture_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_quantiser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_planes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pcx_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_render.cpp)
zavovu_folder_headers(picture_builder tools)
target_link_libraries(picture_builder PUBLIC pc_machine picshow_logic platform_snapshot)
# The display program it places at 07A0h (tools/display_program.cmake).
zavovu_embed(picture_builder ${ZAVOVU_DISPLAY_PROGRAM} tools DisplayProgram)

add_executable(picture_builder_tool ${CMAKE_CURRENT_LIST_DIR}/picture_builder_main.cpp)
target_link_libraries(picture_builder_tool PRIVATE picture_builder)
set_target_properties(picture_builder_tool PROPERTIES OUTPUT_NAME picture_builder
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_executable(scene_render ${CMAKE_CURRENT_LIST_DIR}/scene_main.cpp)
target_link_libraries(scene_render PRIVATE picture_builder)
set_target_properties(scene_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# ZAVOVU_PICTURE names a picture of one's own to show instead: a PNG (or
# PCX) of 320x200, reduced to 256 colours and dithered when it has more.
set(ZAVOVU_PICTURE "" CACHE FILEPATH "A 320x200 PNG or PCX for picshow, any colours (empty: the built-in scene)")
set(ZAVOVU_PICTURE_IMAGE ${ZAVOVU_BIN_DIR}/PICSHOW.EXE)
if(ZAVOVU_PICTURE)
  set(ZAVOVU_SCENE_PNG ${ZAVOVU_PICTURE})
else()
  set(ZAVOVU_SCENE_PNG ${CMAKE_BINARY_DIR}/generated/scene.png)
  add_custom_command(
    OUTPUT ${ZAVOVU_SCENE_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND scene_render ${ZAVOVU_SCENE_PNG}
    DEPENDS scene_render
    COMMENT "Rendering the picture"
    VERBATIM)
endif()
add_custom_command(
  OUTPUT ${ZAVOVU_PICTURE_IMAGE}
  COMMAND picture_builder_tool build --dither ${ZAVOVU_SCENE_PNG} ${ZAVOVU_PICTURE_IMAGE}
  DEPENDS picture_builder_tool ${ZAVOVU_SCENE_PNG}
  COMMENT "Building PICSHOW.EXE"
  VERBATIM)
add_custom_target(picture_image ALL DEPENDS ${ZAVOVU_PICTURE_IMAGE})
