# The browser build tested in the system's Chromium: the site, puppeteer-core
# from tests/web's lock file, and the native programs for the headless
# pictures to match.

# The page's key names through the window's translation, natively.
zavovu_test(browser_keys_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_keys_test.cpp ${PROJECT_SOURCE_DIR}/platform/browser/browser_keys.cpp
  LIBS platform_gui)

# The rest is not run under the sanitizers: nothing native runs in the browser.
if(ZAVOVU_SANITIZE)
  return()
endif()

find_program(ZAVOVU_NODE node)
# The site's server against hostile requests: node alone, no browser.
if(ZAVOVU_NODE)
  add_test(NAME web_static_server
    COMMAND ${ZAVOVU_NODE} --test ${PROJECT_SOURCE_DIR}/tests/web/static_server.test.cjs
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(web_static_server PROPERTIES TIMEOUT 60 LABELS unit)
endif()

find_program(ZAVOVU_EMCC emcc)
if(NOT ZAVOVU_NODE OR NOT ZAVOVU_EMCC)
  message(WARNING "Browser tests need node and emscripten: run scripts/install-packages")
  return()
endif()

# The site, built by emscripten in a tree of its own beside this one, with
# this build's own tools and data files and its warnings as errors. Its
# toolchain lies with emcc, in emscripten's own tree.
get_filename_component(emscripten_root ${ZAVOVU_EMCC} REALPATH)
get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)
set(web_dir ${CMAKE_BINARY_DIR}/web)
set(web_site_dir ${web_dir}/site)
if(CMAKE_GENERATOR MATCHES "Make")
  set(web_build_command $(MAKE))
else()
  # A build of its own under this one: a few jobs, beside this build's.
  set(web_build_command ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 4)
endif()
include(ExternalProject)
ExternalProject_Add(web_site
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_dir}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake
             -DCMAKE_BUILD_TYPE=MinSizeRel
             -DZAVOVU_HOST_BUILD=${CMAKE_BINARY_DIR} -DZAVOVU_WERROR=${ZAVOVU_WERROR}
             -DZAVOVU_STRICT_WARNINGS=${ZAVOVU_STRICT_WARNINGS}
  BUILD_COMMAND ${web_build_command}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS embed_bytes artpack datafile picture_image make_icon)

# The test tools come from tests/web's lock file, installed with the test
# packages (scripts/install-packages); the browser is the system's.
set(web_modules ${PROJECT_SOURCE_DIR}/tests/web/node_modules)
if(NOT EXISTS ${web_modules}/puppeteer-core)
  message(WARNING "Browser tests need ${web_modules}: run scripts/install-packages")
endif()

# Pictures the tests leave for a look.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-tests)
foreach(web_test screens blink timing page readable runs view offline)
  add_test(NAME web_${web_test}
    COMMAND ${ZAVOVU_NODE} ${PROJECT_SOURCE_DIR}/tests/web/${web_test}.test.cjs
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(web_${web_test} PROPERTIES
    SKIP_RETURN_CODE 77
    # One Chromium at a time: the timing tests measure wall time.
    RESOURCE_LOCK chromium
    ENVIRONMENT "ZAVOVU_SITE=${web_site_dir};ZAVOVU_BIN=${ZAVOVU_BIN_DIR};ZAVOVU_TOOLS=${CMAKE_BINARY_DIR}/tools;ZAVOVU_WEB_MODULES=${web_modules};ZAVOVU_WEB_OUT=${CMAKE_BINARY_DIR}/web-tests")
endforeach()
zavovu_test_kind(browser web_screens web_blink web_timing web_page web_readable web_runs web_view web_offline)

# The README's size figures are the ones the site's build measured.
add_test(NAME web_readme_site_size
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DREPORT=${web_dir}/site-size.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/readme_site_size.cmake)
zavovu_test_kind(unit web_readme_site_size)
