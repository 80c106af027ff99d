# Writes FOLDER/resources.pak, a tar archive of the files that the content
# generator listed in FOLDER/contentgen.list, under their data names.
file(STRINGS ${FOLDER}/contentgen.list names)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf resources.pak --format=gnutar --mtime=1970-01-01 -- ${names}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot write resources.pak")
endif()
