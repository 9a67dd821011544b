# The Debian package built twice by dpkg-buildpackage from copies of the
# sources and compared, checked by lintian, unpacked and run
# (tests/package_test.sh); and the default generator's build, an install
# with --prefix from it, and an install refused by a build without its
# rules (tests/build_paths_test.sh). Both build from the sources, not from
# this tree, so the presets without the install rules (sanitize) leave them
# to the others.
if(NOT ZAVOVU_PACKAGING)
  return()
endif()
add_test(NAME Package.TwoBuildsAreIdenticalLintianCleanAndRunFromAnyDirectory
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${PROJECT_SOURCE_DIR})
add_test(NAME BuildPaths.PlayInstallsAndTheDefaultGeneratorBuildsAndTests
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_paths_test.sh ${PROJECT_SOURCE_DIR})
zavovu_test_kind(package Package.TwoBuildsAreIdenticalLintianCleanAndRunFromAnyDirectory
  BuildPaths.PlayInstallsAndTheDefaultGeneratorBuildsAndTests)
set_tests_properties(Package.TwoBuildsAreIdenticalLintianCleanAndRunFromAnyDirectory
  BuildPaths.PlayInstallsAndTheDefaultGeneratorBuildsAndTests PROPERTIES PROCESSORS 4 SKIP_RETURN_CODE 77)
