add_library(screen_packer STATIC ${CMAKE_CURRENT_LIST_DIR}/screen_packer.cpp)
target_link_libraries(screen_packer PUBLIC art_source)
# The packed image format is the reader's screen layer's.
zavovu_folder_headers(screen_packer reader/screen)

add_executable(artpack ${CMAKE_CURRENT_LIST_DIR}/artpack.cpp)
target_link_libraries(artpack PRIVATE screen_packer platform_snapshot)
set_target_properties(artpack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# zavovu_pack_image(<target> <art source> <name> <size>): packs the art at
# build time to exactly <size> bytes and embeds it as reader::<name>.
function(zavovu_pack_image target source name size)
  set(packed ${CMAKE_BINARY_DIR}/generated/${name}.bin)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND artpack ${source} ${packed} --size ${size}
    DEPENDS artpack ${source}
    COMMENT "Packing ${name}"
    VERBATIM)
  zavovu_embed(${target} ${packed} reader ${name})
endfunction()
