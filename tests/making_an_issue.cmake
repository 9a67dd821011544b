# docs/making-an-issue.md, every step, on a copy of the sources built apart.
add_test(NAME MakingAnIssue.EveryStepOfTheGuideWorksOnACopy
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/making_an_issue_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(MakingAnIssue.EveryStepOfTheGuideWorksOnACopy PROPERTIES TIMEOUT 1800 PROCESSORS 2)
