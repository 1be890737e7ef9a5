# ymbase_add_resources(<target> TYPE <type> NAME <name> FILE <path> [TYPE ... NAME ... FILE ...]...)
#
# Puts the given files into module <target> as resources each time it is
# built (language 1033). A type or name is a string of 1 to 255 bytes or
# "#<decimal>" for a 16-bit number. A relative FILE is taken from the current
# source directory; the module is linked again when a resource file changes.
# The resources go into the module's ".ymres" section through the ymres tool.
function(ymbase_add_resources target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "ymbase_add_resources: ${target} is not a target")
  endif()
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR rest "${n} % 6")
  if(n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "ymbase_add_resources(${target}): expected groups of TYPE <type> NAME <name> FILE <path>")
  endif()
  set(tool_args)
  set(files)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 6)
    math(EXPR i1 "${i} + 1")
    math(EXPR i2 "${i} + 2")
    math(EXPR i3 "${i} + 3")
    math(EXPR i4 "${i} + 4")
    math(EXPR i5 "${i} + 5")
    list(GET args ${i} k_type)
    list(GET args ${i2} k_name)
    list(GET args ${i4} k_file)
    if(NOT k_type STREQUAL "TYPE" OR NOT k_name STREQUAL "NAME" OR NOT k_file STREQUAL "FILE")
      message(FATAL_ERROR "ymbase_add_resources(${target}): expected TYPE <type> NAME <name> FILE <path>, got ${k_type} ${k_name} ${k_file}")
    endif()
    list(GET args ${i1} type)
    list(GET args ${i3} name)
    list(GET args ${i5} file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND tool_args "${type}" "${name}" "${file}")
    list(APPEND files "${file}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND $<TARGET_FILE:ymbase::ymres> add $<TARGET_FILE:${target}> ${tool_args}
    COMMENT "Adding resources to ${target}"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
  if(TARGET ymres)
    add_dependencies(${target} ymres)
  endif()
endfunction()
