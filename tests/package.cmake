# The Debian package built twice by dpkg-buildpackage from copies of the
# sources and compared, checked by lintian, unpacked and run
# (tests/package_test.sh). Two whole builds: a label and a time of its own.
# Both tests build from the sources, not from this tree, so the presets
# without the install rules (sanitize) leave them to the others.
if(NOT ZAVOVU_PACKAGING)
  return()
endif()
add_test(NAME Package.TwoBuildsAreIdenticalLintianCleanAndRunFromAnyDirectory
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(Package.TwoBuildsAreIdenticalLintianCleanAndRunFromAnyDirectory PROPERTIES
  LABELS package TIMEOUT 1800 PROCESSORS 4 SKIP_RETURN_CODE 77)

# The default generator's build, an install with --prefix from it, and an
# install refused by a build without its rules (tests/build_paths_test.sh).
add_test(NAME BuildPaths.DefaultGeneratorBuildsAndInstallsToAnyPrefix
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_paths_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(BuildPaths.DefaultGeneratorBuildsAndInstallsToAnyPrefix PROPERTIES
  LABELS package TIMEOUT 1800 PROCESSORS 4)
