# Installs the build tree into WORK_DIR/prefix, then configures, builds and
# runs the client project in examples/ against it. Any failure fails the test.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f lib/cmake/ymbase/ymbaseConfig.cmake lib/pkgconfig/ymbase.pc include/ymbase/ymbase.h)
  if(NOT EXISTS ${prefix}/${f})
    file(GLOB_RECURSE found ${prefix}/*${f})
    if(NOT found)
      message(FATAL_ERROR "install lacks ${f}")
    endif()
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/client -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/client)
run(${WORK_DIR}/client/ymbase_demo ${WORK_DIR}/demo-out)
# The installed ymres lists the resources that the installed
# ymbase_add_resources put into the client's module.
execute_process(COMMAND ${prefix}/bin/ymres list ${WORK_DIR}/client/ymbase_example_resources.so
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing)
if(NOT rc EQUAL 0 OR NOT listing STREQUAL "#10\t#1\t1033\t32\nTEXT\tabout\t1033\t32\n")
  message(FATAL_ERROR "ymres list of the client's module failed (${rc}): ${listing}")
endif()
