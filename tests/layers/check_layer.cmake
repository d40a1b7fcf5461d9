# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Compiles "#include <REACHABLE>", which must succeed, and "#include <UNREACHABLE>", which must
# fail because that header is not found, both with the include path INCLUDES.
file(MAKE_DIRECTORY "${WORK}")
# The compiler's messages in English whatever the user's locale, for the match below.
set(ENV{LC_ALL} C)
unset(ENV{LANGUAGE})
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()

function(compile header)
  file(WRITE "${WORK}/probe.cpp" "#include <${header}>\n")
  execute_process(COMMAND "${CXX}" ${flags} "${WORK}/probe.cpp"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${code}" PARENT_SCOPE)
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

compile("${REACHABLE}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${REACHABLE} should compile with ${INCLUDES}:\n${out}")
endif()
compile("${UNREACHABLE}")
string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${UNREACHABLE}")
# As gcc and clang say it.
if(code EQUAL 0 OR NOT out MATCHES "(${pattern}: No such file or directory|'${pattern}' file not found)")
  message(FATAL_ERROR "${UNREACHABLE} is reachable with ${INCLUDES} (exit ${code}):\n${out}")
endif()
