# Installs the build tree into WORK_DIR/prefix, then configures, builds and
# runs the client project in examples/ against it. Any failure fails the test.
include(${CMAKE_CURRENT_LIST_DIR}/client.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f lib/cmake/ymbase/ymbaseConfig.cmake lib/pkgconfig/ymbase.pc include/ymbase/ymbase.h)
  if(NOT EXISTS ${prefix}/${f})
    file(GLOB_RECURSE found ${prefix}/*${f})
    if(NOT found)
      message(FATAL_ERROR "install lacks ${f}")
    endif()
  endif()
endforeach()
build_and_run_client(${prefix})
