# Builds the Debian packages of the build tree with CPack, checks their
# names, version, SONAME and dependencies, unpacks both into a scratch root
# (dpkg-deb -x) and builds clients against that root: examples/ through the
# CMake package config, and one program through the pkg-config file.
# Expects BUILD_DIR, VERSION, SOVERSION and the variables of client.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/client.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})

run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/deb)
set(lib_pkg libymbase${SOVERSION})
file(GLOB lib_deb ${WORK_DIR}/deb/${lib_pkg}_${VERSION}_*.deb)
file(GLOB dev_deb ${WORK_DIR}/deb/libymbase-dev_${VERSION}_*.deb)
if(NOT lib_deb OR NOT dev_deb)
  file(GLOB made ${WORK_DIR}/deb/*.deb)
  message(FATAL_ERROR "expected ${lib_pkg} and libymbase-dev ${VERSION}, made: ${made}")
endif()

# The control field of a package, or a check that it holds a piece of text.
function(field deb name out)
  execute_process(COMMAND dpkg-deb -f ${deb} ${name} OUTPUT_VARIABLE v
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f ${deb} ${name} failed")
  endif()
  set(${out} "${v}" PARENT_SCOPE)
endfunction()
function(expect_in text piece what)
  string(FIND "${text}" "${piece}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: \"${text}\" lacks \"${piece}\"")
  endif()
endfunction()

field(${lib_deb} Version v)
expect_in("${v}" "${VERSION}" "${lib_pkg} Version")
# dpkg-shlibdeps found the packages of the libraries the library links.
field(${lib_deb} Depends d)
foreach(p libc6 libstdc++6 libpugixml)
  expect_in("${d}" "${p}" "${lib_pkg} Depends")
endforeach()
field(${dev_deb} Depends d)
expect_in("${d}" "${lib_pkg} (= ${VERSION})" "libymbase-dev Depends")
# The shlibs file names the SONAME libymbase.so.<SOVERSION>.
execute_process(COMMAND dpkg-deb --info ${lib_deb} shlibs OUTPUT_VARIABLE shlibs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${lib_pkg} has no shlibs file")
endif()
expect_in("${shlibs}" "libymbase ${SOVERSION} ${lib_pkg}" "shlibs")

run(dpkg-deb -x ${lib_deb} ${root})
run(dpkg-deb -x ${dev_deb} ${root})
file(GLOB_RECURSE so ${root}/usr/lib/*libymbase.so.${SOVERSION})
file(GLOB_RECURSE pc ${root}/usr/lib/*pkgconfig/ymbase.pc)
if(NOT so OR NOT pc OR NOT EXISTS ${root}/usr/include/ymbase/ymbase.h)
  message(FATAL_ERROR "the unpacked packages lack the library, ymbase.pc or the headers")
endif()

build_and_run_client(${root}/usr)

# A client built from the pkg-config flags alone, run from the unpacked root.
get_filename_component(pcdir ${pc} DIRECTORY)
get_filename_component(libdir ${so} DIRECTORY)
set(ENV{PKG_CONFIG_LIBDIR} ${pcdir})
execute_process(COMMAND pkg-config --cflags --libs ymbase OUTPUT_VARIABLE flags
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find ymbase in ${pcdir}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
file(WRITE ${WORK_DIR}/pc_client.cpp [=[
#include <ymbase/ymbase.h>
int main()
{
    YM::RangeR1 r;
    r.SetUnordered(2, 0); // defined in the library
    return r.a == 0 && r.b == 2 && r.In(1.0) ? 0 : 1;
}
]=])
run(${CXX_COMPILER} ${WORK_DIR}/pc_client.cpp -o ${WORK_DIR}/pc_client ${flags} -Wl,-rpath,${libdir})
run(${WORK_DIR}/pc_client)
