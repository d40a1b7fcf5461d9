# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# script/bootstrap --check against a stubbed dpkg-query: a package counts as installed only
# in dpkg's state "install ok installed", whatever else the answer says.
#   cmake -DBOOTSTRAP=<script/bootstrap> -DWORK=<folder> -P check_bootstrap.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Answers STUB_STATUS for the package STUB_PACKAGE, and "install ok installed" for the rest.
file(WRITE ${WORK}/dpkg-query [=[#!/bin/sh
for last; do :; done
if [ "$last" = "$STUB_PACKAGE" ]; then
  printf '%s' "$STUB_STATUS"
  [ "$STUB_STATUS" != "" ]
else
  printf 'install ok installed'
fi
]=])
file(CHMOD ${WORK}/dpkg-query PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# One case a line: the state dpkg answers for xvfb (a package of the test task), and
# whether bootstrap must count it as missing.
set(cases
  "install ok installed|no"
  "unknown ok not-installed|yes"
  "deinstall ok config-files|yes"
  "install ok half-configured|yes"
  "install ok unpacked|yes"
  "hold ok installed|yes"
  "|yes")
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 status)
  list(GET parts 1 missing)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}:$ENV{PATH}" STUB_PACKAGE=xvfb
                          "STUB_STATUS=${status}" bash ${BOOTSTRAP} --check test
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(missing STREQUAL "yes")
    if(code EQUAL 0 OR NOT out MATCHES "Missing: .*xvfb")
      list(APPEND failed "'${status}' counted as installed (exit ${code}: ${out}${err})")
    elseif(out MATCHES "Missing: .*(cmake|g\\+\\+)")
      list(APPEND failed "'${status}': the other packages counted as missing too: ${out}")
    endif()
  elseif(NOT code EQUAL 0)
    list(APPEND failed "'${status}' counted as missing (exit ${code}: ${out}${err})")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "script/bootstrap read dpkg's answer wrong:\n  ${failed}")
endif()
message(STATUS "script/bootstrap counts only 'install ok installed' as installed")
