# The text viewer's frame, packed from its art source at build time.
zavovu_pack_image(reader_articles ${PROJECT_SOURCE_DIR}/content/viewer_frame.art ViewerFrameImage 442)
