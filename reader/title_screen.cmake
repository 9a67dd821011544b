# The title board, packed at build time from its art source.
zavovu_pack_image(reader_game ${PROJECT_SOURCE_DIR}/content/title_screen.art TitleScreenImage 1303)
