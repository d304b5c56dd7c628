# Helpers shared by every folder: one folder is one static library, its sources found by glob
# so that adding a file needs no edit here.

# Unity builds: each target compiles its sources in batches, one translation unit per batch, so the
# standard, JSON and GoogleTest templates are instantiated and compiled once per batch rather than
# once per file: most of a build's time. The files of a batch share one scope, so names in the
# unnamed namespace of two files of one target must differ; a file that cannot join its batch is
# listed with vorn_unity_exclude(). VORN_UNITY_BUILD=OFF compiles each file on its own.
option(VORN_UNITY_BUILD "Compile each target's sources in batches" ON)
set(VORN_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(CMAKE_UNITY_BUILD ${VORN_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VORN_UNITY_BATCH_SIZE})

# vorn_unity_exclude(<file>...): these sources of the current folder compile on their own.
function(vorn_unity_exclude)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  # In a batch a test's fixture in the unnamed namespace sits in an included file, where GCC takes it
  # for a header's: the warning is meant for headers only.
  if(VORN_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # GCC 12, from -O2, reports overlaps, out-of-bounds copies and overflowing or overreading copies
  # inside libstdc++'s own std::string code ("a" + std::string, copies of long strings) that
  # cannot happen (GCC bugs 105651 and 105329, mended in GCC 13): nothing of ours to fix, and no
  # other warning is given up. The last two only come with optimisation, so only the optimised
  # builds drop them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds
                           "$<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow;-Wno-stringop-overread>")
  endif()
endfunction()

# The standard library and the JSON library make most of what a file of ours parses, and
# GoogleTest most of what a test parses: each can be precompiled once, in a target of its own, and
# reused by every library and test program. That pays when each file compiles on its own; in unity
# batches it does not (a batch parses them once, and loading the 100-150 MB image costs more system
# time than the parse it saves), so it is on by default only without unity builds.
# VORN_PRECOMPILED_HEADERS=OFF and VORN_UNITY_BUILD=OFF build each file as it is (to check that
# each file includes what it uses).
if(VORN_UNITY_BUILD)
  set(vorn_pch_default OFF)
else()
  set(vorn_pch_default ON)
endif()
option(VORN_PRECOMPILED_HEADERS "Reuse precompiled standard, JSON and GoogleTest headers" ${vorn_pch_default})
set(VORN_PCH_HEADERS
  <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector> <nlohmann/json.hpp>)

# Makes the two targets the others reuse their precompiled headers from. Call once, after the
# packages are found.
function(vorn_precompiled_header_targets)
  if(NOT VORN_PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(vorn_pch_library STATIC ${VORN_SOURCE_ROOT}/cmake/PrecompiledHeaders.cpp)
  target_link_libraries(vorn_pch_library PRIVATE nlohmann_json::nlohmann_json Threads::Threads)
  target_precompile_headers(vorn_pch_library PRIVATE ${VORN_PCH_HEADERS})
  vorn_warnings(vorn_pch_library)
  add_library(vorn_pch_test STATIC ${VORN_SOURCE_ROOT}/cmake/PrecompiledHeaders.cpp)
  target_link_libraries(vorn_pch_test PRIVATE nlohmann_json::nlohmann_json Threads::Threads GTest::gtest GTest::gmock)
  target_precompile_headers(vorn_pch_test PRIVATE ${VORN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  vorn_warnings(vorn_pch_test)
endfunction()

# vorn_use_precompiled_headers(<target> library|test)
function(vorn_use_precompiled_headers target kind)
  if(VORN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM vorn_pch_${kind})
  endif()
endfunction()

# vorn_resources_dir(<source>...): the few sources that name the resources folder get its absolute
# path; no other compile line carries a path of the checkout, so that checkouts in other folders
# share one compiler cache.
function(vorn_resources_dir)
  set_property(SOURCE ${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    APPEND PROPERTY COMPILE_DEFINITIONS VORN_RESOURCES_DIR="${VORN_RESOURCES_DIR}")
endfunction()

# vorn_library(<name> [DEPS <public deps>...] [PRIVATE_DEPS <private deps>...] [SOURCES <extra>...])
function(vorn_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VORN_SOURCE_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  vorn_warnings(${name})
  vorn_use_precompiled_headers(${name} library)
endfunction()

# VORN_TEST_BATCH=N runs N GoogleTest cases per CTest test (one start of the program for N cases;
# cmake/TestBatches.cmake names them <program>:<n>); 1, the default, makes each case its own test,
# named as the case. A program whose cases each run for seconds sets its own size with
# set_property(TARGET <program> PROPERTY VORN_TEST_BATCH <n>).
set(VORN_TEST_BATCH 1 CACHE STRING "GoogleTest cases per CTest test")

# vorn_test(<name> [LIBS...]): every *.cpp of the current folder is one test program,
# each GoogleTest case one CTest test, or VORN_TEST_BATCH cases one.
function(vorn_test name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorn_testsupport ${ARGN})
  # A test program starts once for each of its tests: at a fixed address it has no relocations to
  # apply at each start (half a million under the sanitizers), and it links faster.
  target_link_options(${name} PRIVATE -no-pie)
  vorn_warnings(${name})
  vorn_use_precompiled_headers(${name} test)
  if(VORN_TEST_BATCH EQUAL 1)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
    return()
  endif()
  set(batch "$<TARGET_PROPERTY:${name},VORN_TEST_BATCH>")
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_batches.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${name}> -DTEST_TARGET=${name}
            -DTEST_DIR=${CMAKE_CURRENT_BINARY_DIR} "-DBATCH=$<IF:$<BOOL:${batch}>,${batch},${VORN_TEST_BATCH}>"
            -DTIMEOUT=600 -DCTEST_FILE=${ctest_file} -P ${VORN_SOURCE_ROOT}/cmake/TestBatches.cmake
    VERBATIM)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake"
    "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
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

# vorn_product_target(<name> <folder>...): a target that builds every target made under the folders.
function(vorn_product_target name)
  set(targets)
  set(queue)
  get_property(added DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS ARGN)
    if(${CMAKE_CURRENT_SOURCE_DIR}/${folder} IN_LIST added)
      list(APPEND queue ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue dir)
    get_property(made DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${made})
    list(APPEND queue ${children})
  endwhile()
  add_custom_target(${name})
  if(targets)
    add_dependencies(${name} ${targets})
  endif()
endfunction()
