# Helpers shared by every folder: one folder is one static library, its sources found by glob
# so that adding a file needs no edit here.

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# vorn_library(<name> [DEPS <public deps>...] [PRIVATE_DEPS <private deps>...] [SOURCES <extra>...])
function(vorn_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VORN_SOURCE_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE VORN_RESOURCES_DIR="${VORN_RESOURCES_DIR}")
  vorn_warnings(${name})
endfunction()

# vorn_test(<name> [LIBS...]): every *.cpp of the current folder is one test program,
# each GoogleTest case one CTest test.
function(vorn_test name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorn_testsupport ${ARGN})
  vorn_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order.
function(vorn_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
