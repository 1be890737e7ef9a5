# Helpers of the packaging tests (script mode). Expects SOURCE_DIR, WORK_DIR,
# GENERATOR, BUILD_TYPE and CXX_COMPILER.

# Runs a command; any failure fails the test.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

# Configures, builds and runs the client project in examples/ against the
# package found under prefix (find_package(ymbase CONFIG)).
function(build_and_run_client prefix)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/client -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_PREFIX_PATH=${prefix})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/client)
  run(${WORK_DIR}/client/ymbase_demo ${WORK_DIR}/demo-out)
endfunction()
