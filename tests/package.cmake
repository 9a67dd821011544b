# The Debian package built, listed, unpacked and run (tests/package_test.sh).
if(ZAVOVU_PACKAGING)
  add_test(NAME Package.DebBuildsUnpacksAndRunsFromAnyDirectory
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
  zavovu_test_kind(program Package.DebBuildsUnpacksAndRunsFromAnyDirectory)
endif()
