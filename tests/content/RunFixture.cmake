# Runs the content lint over one fixture folder (LINT, FIXTURE). Passes when
# the lint fails and prints the finding written in FIXTURE/expect.txt; the
# optional FIXTURE/args.txt holds extra arguments, with {FIXTURE} standing
# for the folder.
file(READ ${FIXTURE}/expect.txt expected)
string(STRIP "${expected}" expected)
set(arguments "")
if(EXISTS ${FIXTURE}/args.txt)
  file(READ ${FIXTURE}/args.txt arguments)
  string(STRIP "${arguments}" arguments)
  string(REPLACE "{FIXTURE}" "${FIXTURE}" arguments "${arguments}")
  separate_arguments(arguments)
endif()
execute_process(COMMAND ${LINT} ${FIXTURE}/data ${arguments}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(result EQUAL 0)
  message(FATAL_ERROR "the lint passed a faulty fixture")
endif()
string(FIND "${output}" "${expected}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the lint did not report: ${expected}")
endif()
