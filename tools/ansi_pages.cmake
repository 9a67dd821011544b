# The ANSI pages: every content/pages/<menu>.<item>-<slug>.art is drawn by
# art2ansi into ${CMAKE_BINARY_DIR}/pages/<menu>.<item>-<slug>.ans, refused
# when it does not fit its item's range. ZAVOVU_ANSI_PAGES lists the pages
# for the data file builder (and, as a global property, for the tests).

add_library(ansi_writer STATIC ${CMAKE_CURRENT_LIST_DIR}/ansi_writer.cpp)
target_link_libraries(ansi_writer PUBLIC art_source)

add_executable(art2ansi ${CMAKE_CURRENT_LIST_DIR}/art2ansi.cpp)
target_link_libraries(art2ansi PRIVATE ansi_writer sauce datafile_layout)
set_target_properties(art2ansi PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB ansi_page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/pages/*.art)
set(ZAVOVU_ANSI_PAGES "")
foreach(page_source ${ansi_page_sources})
  # NAME_WE would stop at the first dot; the stem keeps "<menu>.<item>-<slug>".
  get_filename_component(page_name ${page_source} NAME)
  string(REGEX REPLACE "\\.art$" "" page_stem ${page_name})
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)-" page_item ${page_stem})
  if(NOT page_item)
    message(FATAL_ERROR "${page_source}: page sources are named <menu>.<item>-<slug>.art")
  endif()
  set(page_output ${CMAKE_BINARY_DIR}/pages/${page_stem}.ans)
  add_custom_command(
    OUTPUT ${page_output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pages
    COMMAND art2ansi ${page_source} ${page_output} --item ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}
    DEPENDS art2ansi ${page_source}
    COMMENT "Drawing the ANSI page ${page_stem}"
    VERBATIM)
  list(APPEND ZAVOVU_ANSI_PAGES ${page_output})
endforeach()
# A page saved by an ANSI editor, content/pages/<menu>.<item>-<slug>.ans,
# goes to the data file builder as it is; the builder drops the SAUCE
# record such editors put at its end, and says so.
file(GLOB ansi_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/pages/*.ans)
list(APPEND ZAVOVU_ANSI_PAGES ${ansi_page_files})
set_property(GLOBAL PROPERTY ZAVOVU_ANSI_PAGES ${ZAVOVU_ANSI_PAGES})
add_custom_target(ansi_pages ALL DEPENDS ${ZAVOVU_ANSI_PAGES})
