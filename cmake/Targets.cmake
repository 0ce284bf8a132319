# The kinds of target that the tree is made of. Each is a folder, and names what it may use.

# Adds every folder below the current one that has a CMakeLists.txt.
function(qz_add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# A service of libqzplatform.so: the sources in this folder, with their public headers in include/. The target
# platform_<name> stands for those headers.
#
#   qz_platform_service(<name> [USES <service>...] [LINKS <outside library>...])
function(qz_platform_service name)
  cmake_parse_arguments(arg "" "" "USES;LINKS" ${ARGN})
  list(TRANSFORM arg_USES PREPEND platform_)
  set(headers $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>)

  add_library(platform_${name} INTERFACE)
  target_include_directories(platform_${name} INTERFACE ${headers})
  target_link_libraries(platform_${name} INTERFACE ${arg_USES})
  target_include_directories(qzplatform PUBLIC ${headers})
  install(DIRECTORY include/ DESTINATION include)

  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  if(sources)
    add_library(platform_${name}_objects OBJECT ${sources})
    target_link_libraries(platform_${name}_objects PRIVATE platform_${name} ${arg_LINKS})
    target_sources(qzplatform PRIVATE $<TARGET_OBJECTS:platform_${name}_objects>)
    target_link_libraries(qzplatform PRIVATE ${arg_LINKS})
  endif()
endfunction()

# An area of libqzorvexu.so: the sources in and below this folder.
#
#   qz_library_area(<name> [USES <platform service>...] [LINKS <outside library>...])
function(qz_library_area name)
  cmake_parse_arguments(arg "" "" "USES;LINKS" ${ARGN})
  list(TRANSFORM arg_USES PREPEND platform_)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)

  add_library(area_${name} OBJECT ${sources})
  target_include_directories(area_${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(area_${name} PRIVATE ${arg_USES} ${arg_LINKS})
  foreach(library IN ITEMS qzorvexu qzorvex_internals)
    target_sources(${library} PRIVATE $<TARGET_OBJECTS:area_${name}>)
    target_link_libraries(${library} PRIVATE ${arg_LINKS})
  endforeach()
endfunction()

# A shared object that is loaded at run time, built from the sources in this folder into lib/qzarin/<file>. A FIXTURE
# serves the tests and is not installed.
#
# It names every library whose symbols it uses, the library itself too, and finds them beside lib/qzarin/ in the build
# tree and wherever the installed tree is moved. So it loads whatever flags the process loaded the library with:
# a caller that loads libqzorvexu.so with RTLD_LOCAL, as scripting languages do, has put none of its symbols in reach.
#
#   qz_module(<name> FILE <file> [FIXTURE] [LINKS <library>...])
function(qz_module name)
  cmake_parse_arguments(arg "FIXTURE" "FILE" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)

  add_library(${name} MODULE ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  target_link_options(${name} PRIVATE ${QZ_NO_UNDEFINED})
  # The search path that CMake gives the build tree ends in an empty entry, which the system takes for the current
  # folder, and the catalogue installs copies of a module as they were built. So every copy carries the installed one.
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_FILE} PREFIX "" SUFFIX ""
                                           LIBRARY_OUTPUT_DIRECTORY ${QZ_MODULE_DIR} INSTALL_RPATH "$ORIGIN/.."
                                           BUILD_WITH_INSTALL_RPATH ON)
  add_dependencies(runtime ${name})
  if(NOT arg_FIXTURE)
    install(TARGETS ${name} LIBRARY DESTINATION ${QZ_INSTALL_MODULE_DIR})
  endif()
endfunction()

# Copies a file of this folder to lib/qzarin/<destination>.
function(qz_runtime_file source destination)
  string(MAKE_C_IDENTIFIER "copy_${destination}" target)
  add_custom_command(OUTPUT ${QZ_MODULE_DIR}/${destination} DEPENDS ${source}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${QZ_MODULE_DIR}/${destination})
  add_custom_target(${target} DEPENDS ${QZ_MODULE_DIR}/${destination})
  add_dependencies(runtime ${target})
  cmake_path(GET destination PARENT_PATH folder)
  cmake_path(GET destination FILENAME file)
  install(FILES ${source} DESTINATION ${QZ_INSTALL_MODULE_DIR}/${folder} RENAME ${file})
endfunction()

# All of lib/qzarin/. A program that runs from the build tree depends on this.
add_custom_target(runtime ALL)
