# Debian packages through CPack (cpack -G DEB in the build tree; ./dev package):
#   libymbase<SOVERSION>  the shared library (component runtime), its
#                         dependencies found by dpkg-shlibdeps from what the
#                         library links, and a shlibs file for the SONAME;
#   libymbase-dev         headers, the linker name, the CMake package config
#                         and the pkg-config file (component development),
#                         depending on the library package of the same version.
# Packages are built from a library installed under /usr (the package preset
# sets CMAKE_INSTALL_PREFIX, so that the library directory is the multiarch one).

set(YM_PACKAGE_MAINTAINER "ymbase developers <ymbase@localhost>" CACHE STRING
  "Maintainer field of the Debian packages")
# The -dev packages of the library's public link dependencies (those a client
# compiles or links against), comma-separated; private ones such as pugixml
# do not belong here.
set(YM_DEV_PUBLIC_DEPENDS "")

set(YM_RUNTIME_PACKAGE libymbase${PROJECT_VERSION_MAJOR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ymbase)
set(CPACK_PACKAGE_VENDOR "ymbase")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${YM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${YM_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "base library of the geometry-kernel suite\n"
  "Tolerant one-dimensional geometry, binary data containers, counted objects\n"
  "with component interfaces, a parameter dictionary and XML persistence.\n"
  "This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libymbase-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(ym_dev_depends "${YM_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
if(YM_DEV_PUBLIC_DEPENDS)
  string(APPEND ym_dev_depends ", ${YM_DEV_PUBLIC_DEPENDS}")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${ym_dev_depends}")
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "base library of the geometry-kernel suite (development files)\n"
  "Headers, the CMake package config (find_package(ymbase)) and the\n"
  "pkg-config file (ymbase) for building against libymbase.")

include(CPack)
