# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Whether every program the build's tests run is built with the address and undefined-behaviour
# sanitizers: each test command that is an ELF file must load both runtimes. CI runs it after
# the sanitizer step, so that a step that lost its preset cannot pass as the plain suite run
# twice; the build's own test expects it to pass exactly when the build is sanitized. Only
# the programs built in BUILD_DIR count.
#   cmake -DCTEST=<ctest> -DREADELF=<readelf> -DBUILD_DIR=<build> -P check_sanitized.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/list_tests.cmake)
accrual_list_tests(json count)
file(REAL_PATH "${BUILD_DIR}" build)
set(programs "")
set(plain "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON program ERROR_VARIABLE none GET "${json}" tests ${i} command 0)
    if(none OR NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
      continue()
    endif()
    # The build's own programs; a tool a test runs (cmake -P) is not.
    file(REAL_PATH "${program}" real)
    string(FIND "${real}" "${build}/" at)
    if(NOT at EQUAL 0)
      continue()
    endif()
    file(READ "${program}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46" OR program IN_LIST programs)
      continue()
    endif()
    list(APPEND programs "${program}")
    execute_process(COMMAND ${READELF} -d "${program}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED[^\n]*libasan\\.so"
       OR NOT dynamic MATCHES "NEEDED[^\n]*libubsan\\.so")
      list(APPEND plain "${program}")
    endif()
  endforeach()
endif()
list(LENGTH programs checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no test program found in ${BUILD_DIR}")
endif()
if(plain)
  list(LENGTH plain n)
  list(JOIN plain "\n  " plain)
  message(FATAL_ERROR "${n} of ${checked} test programs are built without the sanitizers:\n  ${plain}")
endif()
message(STATUS "all ${checked} test programs are built with the sanitizers")
