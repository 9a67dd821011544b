# The browser build tested in the system's Chromium: the site (preset web,
# built into build-web/ by this build), puppeteer-core from tests/web's
# lock file, and the native programs for the headless pictures to match.

# The page's key names through the window's translation, natively.
zavovu_test(browser_keys_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_keys_test.cpp ${PROJECT_SOURCE_DIR}/platform/browser/browser_keys.cpp
  LIBS platform_gui)

# The rest is not run under the sanitizers: nothing native runs in the browser.
if(ZAVOVU_SANITIZE)
  return()
endif()

find_program(ZAVOVU_NODE node)
find_program(ZAVOVU_NPM npm)
find_program(ZAVOVU_EMCC emcc)
if(NOT ZAVOVU_NODE OR NOT ZAVOVU_NPM OR NOT ZAVOVU_EMCC)
  message(WARNING "Browser tests need node, npm and emscripten: run scripts/install-packages")
endif()

set(web_site_dir ${PROJECT_SOURCE_DIR}/build-web/site)
# The web build has its own preset and build folder; this keeps it current.
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} --preset web > ${CMAKE_BINARY_DIR}/web-configure.log
  COMMAND ${CMAKE_COMMAND} --build --preset web
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Building the browser site in build-web/site"
  VERBATIM)

# The test tools, installed from the lock file into the build folder; the
# browser is the system's, never downloaded.
set(web_tests_dir ${CMAKE_BINARY_DIR}/web-tests)
set(web_lock ${PROJECT_SOURCE_DIR}/tests/web/package-lock.json)
add_custom_command(
  OUTPUT ${web_tests_dir}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_tests_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/package.json ${web_lock} ${web_tests_dir}
  COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1
          ${ZAVOVU_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${web_tests_dir}
  DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/package.json ${web_lock}
  COMMENT "Installing the browser test tools (npm ci)"
  VERBATIM)
add_custom_target(web_test_tools ALL DEPENDS ${web_tests_dir}/node_modules/.package-lock.json)

foreach(web_test screens blink timing page readable)
  add_test(NAME web_${web_test}
    COMMAND ${ZAVOVU_NODE} ${PROJECT_SOURCE_DIR}/tests/web/${web_test}.test.cjs
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(web_${web_test} PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    # One Chromium at a time: the timing tests measure wall time.
    RESOURCE_LOCK chromium
    ENVIRONMENT "ZAVOVU_SITE=${web_site_dir};ZAVOVU_BIN=${ZAVOVU_BIN_DIR};ZAVOVU_TOOLS=${CMAKE_BINARY_DIR}/tools;ZAVOVU_WEB_MODULES=${web_tests_dir}/node_modules;ZAVOVU_WEB_OUT=${CMAKE_BINARY_DIR}/web-tests")
endforeach()
