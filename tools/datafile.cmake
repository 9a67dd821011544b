# The magazine's data file, ZAVOVU.EXE, laid out from the article sources
# at the ranges of the table of contents, next to the reader in build/bin.
add_library(datafile_layout STATIC ${CMAKE_CURRENT_LIST_DIR}/build_datafile_layout.cpp)
# The table of contents and the sizes of the magazine it builds for.
zavovu_folder_headers(datafile_layout reader)
zavovu_folder_headers(datafile_layout reader/articles)
target_link_libraries(datafile_layout PUBLIC platform sauce)

add_executable(build_datafile ${CMAKE_CURRENT_LIST_DIR}/build_datafile.cpp)
target_link_libraries(build_datafile PRIVATE datafile_layout)
set_target_properties(build_datafile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB zavovu_text_articles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/articles/*.txt)
# The ANSI pages are made from their art by the page tool, when it is there.
set(zavovu_article_sources ${zavovu_text_articles} ${ZAVOVU_ANSI_PAGES})
set(zavovu_datafile ${ZAVOVU_BIN_DIR}/ZAVOVU.EXE)
add_custom_command(
  OUTPUT ${zavovu_datafile}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAVOVU_BIN_DIR}
  COMMAND build_datafile --out ${zavovu_datafile} ${zavovu_article_sources}
  DEPENDS build_datafile ${zavovu_article_sources}
  COMMENT "Laying out ZAVOVU.EXE"
  VERBATIM)
add_custom_target(datafile ALL DEPENDS ${zavovu_datafile})
if(TARGET ansi_pages)
  add_dependencies(datafile ansi_pages)
endif()

# cmake --build build --target ranges: how full each range is, of the
# sources this build lays out.
add_custom_target(ranges
  COMMAND build_datafile --list ${zavovu_article_sources}
  DEPENDS build_datafile ${zavovu_article_sources}
  COMMENT "How full each range of ZAVOVU.EXE is"
  VERBATIM USES_TERMINAL)
if(TARGET ansi_pages)
  add_dependencies(ranges ansi_pages)
endif()
