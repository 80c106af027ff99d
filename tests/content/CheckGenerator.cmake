# Runs the generator and the route-cache program again over a copy of the
# content sources with one override added, into a fresh folder (GEN, CACHE,
# CONTENT, STAGED, WORK and the font arguments). Every other file must be byte-identical to the staged
# build (generation is deterministic), and the override must stand in for
# its generated twin.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
set(override images/hourglass.png)
file(MAKE_DIRECTORY ${WORK}/content/overrides/images)
file(WRITE ${WORK}/content/overrides/${override} "an author's own picture\n")
execute_process(COMMAND ${GEN} ${WORK}/content ${WORK}/out ${TITLE_FONT} ${BODY_FONT} ${LICENCE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${CACHE} ${WORK}/out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the route-cache program failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/content/overrides/${override} ${WORK}/out/${override}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${override} of overrides/ did not replace the generated file")
endif()
file(STRINGS ${STAGED}/contentgen.list names)
list(LENGTH names count)
if(count LESS 50)
  message(FATAL_ERROR "the staged folder lists only ${count} files")
endif()
foreach(name ${names})
  if(name STREQUAL override)
    continue()
  endif()
  # Compared by their digests, in this process: a compare program started
  # for each of some 1,300 files took most of the check's time.
  file(SHA256 ${STAGED}/${name} staged_digest)
  file(SHA256 ${WORK}/out/${name} again_digest)
  if(NOT staged_digest STREQUAL again_digest)
    message(FATAL_ERROR "${name} differs between two generations")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message("${count} files generated twice, byte-identical; the override replaced ${override}")
