# The browser build (preset web, emscripten): both programs as WebAssembly
# with the page that plays them, a static site in ${CMAKE_BINARY_DIR}/site.
# The build-time tools must run natively: a native build that made them
# hands its tree in as ZAVOVU_HOST_BUILD (the test build does, with its web
# tree beside it); otherwise they and the data they make come from a native
# build of the same tree in ${CMAKE_BINARY_DIR}/host.
set(ZAVOVU_HOST_BUILD "" CACHE PATH "A native build of this tree whose tools and data files the web build uses")
if(ZAVOVU_HOST_BUILD)
  set(host_dir ${ZAVOVU_HOST_BUILD})
  add_custom_target(host_build)
else()
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host)
  ExternalProject_Add(host_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZAVOVU_TESTS=OFF -DZAVOVU_BENCH=OFF -DZAVOVU_PACKAGING=OFF
               -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target embed_bytes artpack datafile picture_image make_icon
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_dir}/tools/embed_bytes ${host_dir}/tools/artpack ${host_dir}/tools/make_icon
                     ${host_dir}/bin/ZAVOVU.EXE ${host_dir}/bin/PICSHOW.EXE)
endif()
set(host_tools ${host_dir}/tools)
set(ZAVOVU_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# Debian's emscripten runs its JavaScript parts (the link's optimiser) on
# the installed Node, which finds their modules only here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The programs' built data is the host's: PICSHOW.EXE is embedded from there.
set(ZAVOVU_BIN_DIR ${host_dir}/bin)
add_custom_target(picture_image DEPENDS host_build)

# The same embedding rules as tools/CMakeLists.txt and tools/artpack.cmake,
# run by the host's tools.
function(zavovu_embed target input ns name)
  set(output ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${host_tools}/embed_bytes ${input} ${output} ${ns} ${name}
    DEPENDS ${host_tools}/embed_bytes ${input}
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

function(zavovu_pack_image target source name size)
  set(packed ${CMAKE_BINARY_DIR}/generated/${name}.bin)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${host_tools}/artpack ${source} ${packed} --size ${size}
    DEPENDS ${host_tools}/artpack ${source}
    COMMENT "Packing ${name}"
    VERBATIM)
  zavovu_embed(${target} ${packed} reader ${name})
endfunction()

# C++ exceptions carry a program's early end (ProgramExit) to its entry.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The PC's facts and the emulated PC, the platform without libpng or zlib,
# and of the hosts only the page: the runner opens it.
add_subdirectory(${PROJECT_SOURCE_DIR}/pc ${CMAKE_BINARY_DIR}/pc)
add_subdirectory(${PROJECT_SOURCE_DIR}/pc/machine ${CMAKE_BINARY_DIR}/pc/machine)
set(platform_dir ${PROJECT_SOURCE_DIR}/platform)
add_library(platform STATIC
  ${platform_dir}/command_line.cpp
  ${platform_dir}/settings.cpp
  ${platform_dir}/program_file.cpp
  ${platform_dir}/trusted_path.cpp
  ${platform_dir}/quote_text.cpp
  ${platform_dir}/regular_file.cpp
  ${platform_dir}/wait_clock.cpp
  ${platform_dir}/text_damage.cpp
  ${platform_dir}/host_console.cpp
  ${platform_dir}/write_fully.cpp)
zavovu_folder_headers(platform platform)
target_link_libraries(platform PUBLIC pc pc_machine)
set_source_files_properties(${platform_dir}/command_line.cpp PROPERTIES
  COMPILE_DEFINITIONS ZAVOVU_VERSION="${PROJECT_VERSION}")

add_library(platform_gui STATIC ${platform_dir}/gui/gui_keys.cpp ${platform_dir}/gui/picture_scale.cpp)
zavovu_folder_headers(platform_gui platform/gui)
target_link_libraries(platform_gui PUBLIC pc)

add_library(platform_browser STATIC
  ${CMAKE_CURRENT_LIST_DIR}/browser_console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_exports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_open_console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_snapshot.cpp)
zavovu_folder_headers(platform_browser platform/browser)
# It implements the runner's OpenConsole and the snapshot's WriteSnapshot.
zavovu_folder_headers(platform_browser platform/runner)
zavovu_folder_headers(platform_browser platform/snapshot)
target_link_libraries(platform_browser PUBLIC platform platform_gui)

add_library(platform_runner STATIC ${platform_dir}/runner/program_runner.cpp)
zavovu_folder_headers(platform_runner platform/runner)
zavovu_folder_headers(platform_runner platform/snapshot)
target_link_libraries(platform_runner PUBLIC platform PRIVATE platform_browser)

# The programs ask for the modules they may load; the page has none.
add_custom_target(zavovu_window)
add_custom_target(zavovu_snapshot)

# The font the window display reads at run time, packed in uncompressed.
file(STRINGS ${PROJECT_SOURCE_DIR}/platform/vga_font_file.h font_line REGEX "kVgaFontPath = \"")
string(REGEX REPLACE ".*kVgaFontPath = \"([^\"]+)\".*" "\\1" vga_font_path "${font_line}")
if(NOT EXISTS ${vga_font_path})
  message(FATAL_ERROR "The VGA font ${vga_font_path} is missing: install the Debian package console-data")
endif()
set(vga_font_psf ${CMAKE_BINARY_DIR}/generated/vga_font.psf)
add_custom_command(
  OUTPUT ${vga_font_psf}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${vga_font_path} ${vga_font_psf}
  DEPENDS ${vga_font_path}
  COMMENT "Unpacking the VGA font"
  VERBATIM)
zavovu_embed(platform_browser ${vga_font_psf} pc VgaFontFile)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZAVOVU_SITE_DIR})
add_subdirectory(${PROJECT_SOURCE_DIR}/reader ${CMAKE_BINARY_DIR}/reader)
add_subdirectory(${PROJECT_SOURCE_DIR}/picshow ${CMAKE_BINARY_DIR}/picshow)

# What Asyncify leaves alone (asyncify_remove.txt, one pattern a line),
# as the JSON list emscripten reads from a file.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/asyncify_remove.txt remove_lines REGEX "^[^#]")
list(TRANSFORM remove_lines PREPEND "\"")
list(TRANSFORM remove_lines APPEND "\"")
list(JOIN remove_lines ", " remove_json)
set(asyncify_remove ${CMAKE_BINARY_DIR}/generated/asyncify_remove.json)
file(WRITE ${asyncify_remove} "[${remove_json}]\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/asyncify_remove.txt)

# Each program is a module the page starts afresh for every run; Asyncify
# lets its loops wait in the browser's event loop as they are written.
foreach(program reader picshow)
  string(SUBSTRING ${program} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${program} 1 -1 rest)
  target_link_options(${program} PRIVATE
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=Start${first}${rest}
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['zavovu_host_sleep']" -sASYNCIFY_REMOVE=@${asyncify_remove}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['ENV','FS','ccall','stringToUTF8','lengthBytesUTF8']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_zavovu_key_name','_zavovu_key_down','_zavovu_refit','_zavovu_set_steady']"
    --js-library ${CMAKE_CURRENT_LIST_DIR}/browser_host.js)
  set_target_properties(${program} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/browser_host.js;${asyncify_remove}")
endforeach()

# The page and the data file beside the programs.
set(site_files index.html zavovu.css zavovu.js page_address.js page_view.js page_keys.js page_offline.js readable.css
               readable.js manifest.webmanifest)
set(site_outputs ${ZAVOVU_SITE_DIR}/ZAVOVU.EXE)
add_custom_command(
  OUTPUT ${ZAVOVU_SITE_DIR}/ZAVOVU.EXE
  COMMAND ${CMAKE_COMMAND} -E copy ${host_dir}/bin/ZAVOVU.EXE ${ZAVOVU_SITE_DIR}/ZAVOVU.EXE
  DEPENDS ${host_dir}/bin/ZAVOVU.EXE
  VERBATIM)
foreach(file ${site_files})
  add_custom_command(
    OUTPUT ${ZAVOVU_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/site/${file} ${ZAVOVU_SITE_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site/${file}
    VERBATIM)
  list(APPEND site_outputs ${ZAVOVU_SITE_DIR}/${file})
endforeach()

# The app's icons, cut from the title board as the desktop's are.
include(${PROJECT_SOURCE_DIR}/packaging/icon_regions.cmake)
set(title_board ${CMAKE_BINARY_DIR}/generated/title-board.png)
set(title_art ${PROJECT_SOURCE_DIR}/content/title_screen.art)
add_custom_command(
  OUTPUT ${title_board}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${host_tools}/artpack ${title_art} --picture ${title_board}
  DEPENDS ${host_tools}/artpack ${title_art}
  COMMENT "Drawing the title board for the page's icons"
  VERBATIM)
foreach(size 192 512)
  add_custom_command(
    OUTPUT ${ZAVOVU_SITE_DIR}/icon-${size}.png
    COMMAND ${host_tools}/make_icon ${title_board} ${zavovu_board_icon_region} ${size} ${ZAVOVU_SITE_DIR}/icon-${size}.png
            ${zavovu_board_icon_keep}
    DEPENDS ${host_tools}/make_icon ${title_board}
    COMMENT "Drawing the page's ${size}x${size} icon"
    VERBATIM)
  list(APPEND site_outputs ${ZAVOVU_SITE_DIR}/icon-${size}.png)
endforeach()

# The programs are the rest of the site; the service worker keeps it all.
set(kept_files ${site_files} ZAVOVU.EXE icon-192.png icon-512.png reader.js reader.wasm picshow.js picshow.wasm)
add_custom_command(
  OUTPUT ${ZAVOVU_SITE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${ZAVOVU_SITE_DIR} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/site/service-worker.js.in
          -DOUTPUT=${ZAVOVU_SITE_DIR}/service-worker.js "-DFILES=${kept_files}" -P ${CMAKE_CURRENT_LIST_DIR}/site_worker.cmake
  DEPENDS ${site_outputs} reader picshow ${CMAKE_CURRENT_LIST_DIR}/site/service-worker.js.in
          ${CMAKE_CURRENT_LIST_DIR}/site_worker.cmake
  COMMENT "Writing the service worker"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${site_outputs} ${ZAVOVU_SITE_DIR}/service-worker.js)

# What the site weighs, measured every build, against its budget with gzip
# (the README's figures are this report's).
set(ZAVOVU_SITE_BUDGET 409600 CACHE STRING "The most the site may weigh with gzip, in bytes")
add_custom_target(site_size ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${ZAVOVU_SITE_DIR} -DREPORT=${CMAKE_BINARY_DIR}/site-size.txt
          -DBUDGET=${ZAVOVU_SITE_BUDGET} -P ${CMAKE_CURRENT_LIST_DIR}/site_size.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site_size.cmake
  VERBATIM)
add_dependencies(site_size site)
