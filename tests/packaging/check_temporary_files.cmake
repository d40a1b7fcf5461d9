# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# The tests leave nothing in the system's temporary folder: a window test and, where it runs,
# the lintian check are run in the tests' environment (which this script has from CTest)
# with a temporary folder of their own that stands for the system's, and must leave it empty.
#   cmake -DWINDOW_TEST=<a window test program> -DWORK=<folder>
#         [-DLINTIAN=<lintian> -DFLAGS=<lintian_flags> -DPACKAGE_DIR=<folder>]
#         -P check_temporary_files.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/system-tmp)
set(ENV{TMPDIR} ${WORK}/system-tmp)
execute_process(COMMAND ${WINDOW_TEST} OUTPUT_VARIABLE out ERROR_VARIABLE out
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${WINDOW_TEST} failed (${code}):\n${out}")
endif()
if(LINTIAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLINTIAN=${LINTIAN} -DFLAGS=${FLAGS}
                          -DPACKAGE_DIR=${PACKAGE_DIR} -DWORK=${WORK}/lintian
                          -P ${CMAKE_CURRENT_LIST_DIR}/check_lintian_flags.cmake
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the lintian check failed (${code}):\n${out}")
  endif()
endif()
file(GLOB left LIST_DIRECTORIES true RELATIVE ${WORK}/system-tmp ${WORK}/system-tmp/*
     ${WORK}/system-tmp/.*)
if(left)
  message(FATAL_ERROR "left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "nothing left in the temporary folder")
