# Helpers shared by every folder: one folder is one static library, its sources found by glob
# so that adding a file needs no edit here.

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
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
# GoogleTest most of what a test parses: each is precompiled once, in a target of its own, and
# every library and test program reuses it. VORN_PRECOMPILED_HEADERS=OFF builds without them (to
# check that each file includes what it uses).
option(VORN_PRECOMPILED_HEADERS "Reuse precompiled standard, JSON and GoogleTest headers" ON)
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

# vorn_test(<name> [LIBS...]): every *.cpp of the current folder is one test program,
# each GoogleTest case one CTest test.
function(vorn_test name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorn_testsupport ${ARGN})
  vorn_warnings(${name})
  vorn_use_precompiled_headers(${name} test)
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
