# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the built program with --version, --help and bad options where no display can be
# reached: an answer that needed a window would fail to connect and abort instead.
function(run expected_code)
  cmake_parse_arguments(ARG "" "" "ENV;ARGS" ${ARGN})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES QT_QPA_PLATFORM=xcb ${ARG_ENV}
            ${ACCRUAL} ${ARG_ARGS}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "accrual ${ARG_ARGS} (${ARG_ENV}): exit ${code}, expected "
                        "${expected_code}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: '${text}' does not match '${pattern}'")
  endif()
endfunction()

string(REPLACE "." "\\." version_pattern "${VERSION}")

run(0 ENV LANG=C.UTF-8 ARGS --version)
expect("${out}" "^accrual ${version_pattern}\n.*GPL.*NO WARRANTY" "--version")
expect("${err}" "^$" "--version stderr")

run(0 ENV LANG=C.UTF-8 ARGS --help)
expect("${out}" "^Usage: accrual .*--version" "--help in English")
run(0 ENV LANG=ru_RU.UTF-8 ARGS --help)
expect("${out}" "^Использование: accrual .*--version" "--help under LANG=ru_RU")
run(0 ENV LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8 ARGS -h)
expect("${out}" "^Использование: accrual" "--help under LC_MESSAGES=ru_RU")
run(0 ENV LANG=ru_RU.UTF-8 LANGUAGE=en ARGS --help)
expect("${out}" "^Usage: accrual" "--help with LANGUAGE=en before a Russian LANG")

run(2 ENV LANG=C.UTF-8 ARGS --no-such-option)
expect("${out}" "^$" "unknown option stdout")
expect("${err}" "^accrual: unknown option '--no-such-option'; try 'accrual --help'\n$"
       "unknown option")
run(2 ENV LANG=ru_RU.UTF-8 ARGS -q)
expect("${err}" "^accrual: неизвестный параметр «-q»; справка: accrual --help\n$"
       "unknown option in Russian")

# Qt's options must reach Qt, not be refused: Qt itself names the missing plugin.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          ${ACCRUAL} -platform no-such-platform
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
expect("${err}" "no-such-platform" "-platform handed to Qt")
if(err MATCHES "unknown option" OR code EQUAL 0 OR code EQUAL 2)
  message(FATAL_ERROR "-platform was not handed to Qt: exit ${code}, ${err}")
endif()
