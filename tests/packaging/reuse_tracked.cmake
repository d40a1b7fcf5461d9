# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# reuse lint over the files git tracks, as they are in the working tree: a note or a log a
# user leaves untracked in the checkout is not the project's. They are copied into WORK and
# linted there; a source tree that is not a git checkout is linted as it is.
#   cmake -DREUSE=<reuse> -DGIT=<git> -DSOURCE_DIR=<checkout> -DWORK=<folder> -P reuse_tracked.cmake
cmake_minimum_required(VERSION 3.25)
set(root ${SOURCE_DIR})
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status
                  ERROR_QUIET)
endif()
if(GIT AND status EQUAL 0)
  # Tracked and still present (a file deleted but not yet committed is gone either way).
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} -c core.quotePath=false ls-files --cached
                  OUTPUT_VARIABLE tracked RESULT_VARIABLE status)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} -c core.quotePath=false ls-files --deleted
                  OUTPUT_VARIABLE deleted)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
  endif()
  # One name a line; none of the project's has a ';' or a line break in it.
  string(REPLACE "\n" ";" tracked "${tracked}")
  string(REPLACE "\n" ";" deleted "${deleted}")
  list(REMOVE_ITEM tracked "" ${deleted})
  list(LENGTH tracked count)
  if(count EQUAL 0)
    message(FATAL_ERROR "git tracks no file in ${SOURCE_DIR}")
  endif()
  file(REMOVE_RECURSE ${WORK})
  foreach(path IN LISTS tracked)
    get_filename_component(folder ${WORK}/${path} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${path} DESTINATION ${folder})
  endforeach()
  message(STATUS "linting the ${count} files git tracks")
  set(root ${WORK})
endif()
execute_process(COMMAND ${REUSE} --root ${root} lint RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reuse lint failed")
endif()
