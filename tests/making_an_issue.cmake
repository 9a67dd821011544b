# docs/making-an-issue.md, every step, on a copy of the sources built apart.
add_test(NAME MakingAnIssue.EveryStepOfTheGuideWorksOnACopy
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/making_an_issue_test.sh ${PROJECT_SOURCE_DIR})
zavovu_test_kind(build MakingAnIssue.EveryStepOfTheGuideWorksOnACopy)
set_tests_properties(MakingAnIssue.EveryStepOfTheGuideWorksOnACopy PROPERTIES PROCESSORS 2)
