# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# What script/test and script/package hand on, each run from a copy of the tree's layout with
# stand-ins for the programs it calls, which write down their arguments one a line:
# - script/test gives CTest its own arguments, as given (a pattern with a blank included),
#   with the test preset's build and with another BUILD_DIR;
# - script/package runs lintian with the lines of packaging/lintian_flags, one argument a
#   line, comments left out, and the package last.
#   cmake -DSOURCE_DIR=<tree> -DWORK=<folder> -P check_scripts.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)
set(bin ${WORK}/bin)
file(MAKE_DIRECTORY ${root}/script ${root}/packaging ${root}/tests/packaging ${bin})
foreach(script test package)
  file(COPY ${SOURCE_DIR}/script/${script} DESTINATION ${root}/script)
endforeach()

# A stand-in writes its arguments, one a line, to <its name>.args in WORK.
function(stand_in name body)
  file(WRITE ${bin}/${name} "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '${WORK}/${name}.args'\n${body}\n")
  file(CHMOD ${bin}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
file(WRITE ${root}/script/bootstrap "#!/bin/sh\nexit 0\n")
file(CHMOD ${root}/script/bootstrap PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
stand_in(cmake "exit 0")
stand_in(ctest "exit 0")
stand_in(lintian "exit 0")
stand_in(appstreamcli "exit 0")
stand_in(cpack "touch accrual_1.0.0_amd64.deb")
# The package's files as dpkg-deb --fsys-tarfile gives them: its metainfo alone.
file(MAKE_DIRECTORY ${WORK}/tree/usr/share/metainfo)
file(WRITE ${WORK}/tree/usr/share/metainfo/accrual.metainfo.xml "<component/>\n")
stand_in(dpkg-deb "tar -C '${WORK}/tree' -c ./usr")
set(path "PATH=${bin}:$ENV{PATH}")

function(read_args name out)
  if(EXISTS ${WORK}/${name}.args)
    file(STRINGS ${WORK}/${name}.args lines)
  else()
    set(lines "")
  endif()
  file(REMOVE ${WORK}/${name}.args)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(failed "")
set(given "-R" "picture menu" "--timeout" "5")
list(JOIN given "|" given_text)
# The test preset's own build folder, then another.
file(MAKE_DIRECTORY ${root}/build/test)
foreach(build_dir "" ${WORK}/elsewhere)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${path} "BUILD_DIR=${build_dir}"
                          bash ${root}/script/test ${given}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  read_args(ctest args)
  list(LENGTH args count)
  set(tail "")
  if(count GREATER_EQUAL 4)
    math(EXPR first "${count} - 4")
    list(SUBLIST args ${first} 4 tail)
  endif()
  list(JOIN tail "|" tail_text)
  if(NOT code EQUAL 0 OR NOT tail_text STREQUAL given_text)
    list(JOIN args "|" args_text)
    list(APPEND failed "script/test (BUILD_DIR '${build_dir}', exit ${code}) ran ctest with "
                       "'${args_text}', not ending in '${given_text}' ${err}")
  endif()
endforeach()

file(WRITE ${root}/packaging/lintian_flags
     "# a comment\n--first-flag\ntwo words\n--fail-on\nerror,warning\n")
file(WRITE ${root}/tests/packaging/check_metainfo.cmake "")
file(MAKE_DIRECTORY ${WORK}/package)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${path} "BUILD_DIR=${WORK}/package"
                        bash ${root}/script/package
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
read_args(lintian args)
list(JOIN args "|" args_text)
set(expected "--first-flag|two words|--fail-on|error,warning|${WORK}/package/accrual_1.0.0_amd64.deb")
if(NOT code EQUAL 0 OR NOT args_text STREQUAL expected)
  list(APPEND failed "script/package (exit ${code}) ran lintian with '${args_text}', not "
                     "'${expected}' ${out}${err}")
endif()

if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "${failed}")
endif()
message(STATUS "script/test hands CTest its arguments; script/package runs lintian with "
               "packaging/lintian_flags")
