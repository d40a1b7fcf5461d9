# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# script/bootstrap's test task installs every tool the tests run: each program the build's
# test files look for or start by name, found here, belongs to a package the task names (or to
# an essential one, which every Debian system has). A tool that is not installed here is
# named and passed over: which package holds it is unknown without it.
#   cmake -DBOOTSTRAP=<script/bootstrap> -DSOURCE_DIR=<tree> -DWORK=<folder>
#         [-DEXTRA_PATHS=<folders>] -P check_bootstrap_tools.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The programs the tests look for or run, as their files name them.
file(GLOB_RECURSE sources ${SOURCE_DIR}/tests/*.cmake ${SOURCE_DIR}/tests/*CMakeLists.txt
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/packaging/CMakeLists.txt)
set(tools "")
foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(REGEX MATCHALL
         "(accrual_find_tool|find_program)\\([A-Z_0-9]+ [A-Za-z0-9_.+-]+|(findExecutable|popplerOutput|start)\\(QStringLiteral\\(\"[A-Za-z0-9_.+-]+\"|execute_process\\(COMMAND [a-z][A-Za-z0-9_.+-]*"
         found "${text}")
  foreach(match IN LISTS found)
    string(REGEX REPLACE ".*[ \"]([A-Za-z0-9_.+-]+)\"?$" "\\1" name "${match}")
    list(APPEND tools ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES tools)
list(LENGTH tools count)
if(count LESS 10)
  message(FATAL_ERROR "found only these tools in the tests' files, fewer than they run: ${tools}")
endif()

# The packages of the test task: bootstrap --check names them all as missing when dpkg
# answers that none is installed.
file(WRITE ${WORK}/stub/dpkg-query "#!/bin/sh\nprintf 'unknown ok not-installed'\nexit 1\n")
file(CHMOD ${WORK}/stub/dpkg-query PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/stub:$ENV{PATH}"
                        bash ${BOOTSTRAP} --check test
                OUTPUT_VARIABLE out RESULT_VARIABLE code)
if(code EQUAL 0 OR NOT out MATCHES "^Missing: ")
  message(FATAL_ERROR "bootstrap --check test did not list its packages (${code}): ${out}")
endif()
string(REGEX REPLACE "^Missing: " "" out "${out}")
string(STRIP "${out}" out)
string(REPLACE " " ";" listed "${out}")

set(failed "")
foreach(tool IN LISTS tools)
  unset(path)
  find_program(path NAMES ${tool} PATHS ${EXTRA_PATHS} NO_CACHE)
  if(NOT path)
    message(STATUS "not installed here, not checked: ${tool}")
    continue()
  endif()
  # dpkg knows a file by the path its package ships it at, which merged /usr can hide.
  file(REAL_PATH ${path} real)
  set(candidates ${path} ${real})
  foreach(candidate ${path} ${real})
    if(candidate MATCHES "^/usr(/s?bin/.*)")
      list(APPEND candidates ${CMAKE_MATCH_1})
    elseif(candidate MATCHES "^/s?bin/")
      list(APPEND candidates /usr${candidate})
    endif()
  endforeach()
  set(owner "")
  foreach(candidate IN LISTS candidates)
    execute_process(COMMAND dpkg-query -S ${candidate} OUTPUT_VARIABLE answer ERROR_QUIET
                    RESULT_VARIABLE code)
    if(code EQUAL 0 AND answer MATCHES "^([^:,]+)(:[a-z0-9]+)?: ")
      set(owner ${CMAKE_MATCH_1})
      break()
    endif()
  endforeach()
  if(owner STREQUAL "")
    message(STATUS "no package holds ${path}, not checked: ${tool}")
    continue()
  endif()
  execute_process(COMMAND dpkg-query -W -f=\${Essential} ${owner} OUTPUT_VARIABLE essential)
  if(essential STREQUAL "yes")
    continue()
  endif()
  if(NOT owner IN_LIST listed)
    list(APPEND failed "${tool} (${path}) comes with ${owner}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "script/bootstrap's test task misses the package of a tool the tests "
                      "run:\n  ${failed}\nIt installs: ${listed}")
endif()
message(STATUS "script/bootstrap's test task holds the package of each tool found of: ${tools}")
