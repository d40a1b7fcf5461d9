# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs test programs under qemu-user on an emulated processor without AVX; skipped, saying
# so, where qemu-x86_64 (Debian's qemu-user) is missing.
#   cmake -DQEMU_CPU=<model> "-DPROGRAMS=<program>[,<test function>]|..." -P run_without_avx.cmake
cmake_minimum_required(VERSION 3.25)
find_program(QEMU qemu-x86_64)
if(NOT QEMU)
  message("qemu-x86_64 not found (Debian's qemu-user): the tests on a processor without AVX "
          "are skipped")
  return()
endif()
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(entry IN LISTS programs)
  string(REPLACE "," ";" words "${entry}")
  list(POP_FRONT words program)
  set(functions ${words})
  get_filename_component(name ${program} NAME)
  message(STATUS "${name} ${functions} on ${QEMU_CPU}")
  execute_process(COMMAND ${QEMU} -cpu ${QEMU_CPU} ${program} ${functions}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  # qemu warns about host features its emulation lacks; they are not the program's.
  string(REGEX REPLACE "qemu-x86_64: warning: TCG doesn't support requested feature[^\n]*\n" ""
         err "${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name} on ${QEMU_CPU} ended with ${code}:\n${out}${err}")
  endif()
  string(REGEX MATCH "Totals: [^\n]*" totals "${out}")
  message(STATUS "  ${totals}")
endforeach()
