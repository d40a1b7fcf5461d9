# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# The lintian flags of script/package (packaging/lintian_flags), on the package of this build
# and on a copy of it given a known warning (a priority lintian wants replaced): the first
# fails exactly when lintian reports an error, warning or pedantic tag, the second must fail.
# Flags that fail only on errors let the warning through.
#   cmake -DLINTIAN=<lintian> -DFLAGS=<lintian_flags> -DPACKAGE_DIR=<folder> -DWORK=<folder>
#         -P check_lintian_flags.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${FLAGS} lines)
set(flags "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    list(APPEND flags "${line}")
  endif()
endforeach()
file(GLOB deb "${PACKAGE_DIR}/accrual_*.deb")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${WORK}/tmp)
# lintian leaves its databases (mldbm-elf-*) in the temporary folder: this one is the test's.
set(ENV{TMPDIR} ${WORK}/tmp)
execute_process(COMMAND dpkg-deb -R ${deb} ${WORK}/tree RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -R ${deb} failed")
endif()
file(READ ${WORK}/tree/DEBIAN/control control)
string(REGEX REPLACE "\nPriority: [^\n]*" "\nPriority: extra" control "${control}")
file(WRITE ${WORK}/tree/DEBIAN/control "${control}")
execute_process(COMMAND dpkg-deb --root-owner-group -b ${WORK}/tree ${WORK}/warned.deb
                OUTPUT_QUIET RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -b failed")
endif()

# On the package itself, lintian fails exactly when it reports an error, a warning or a
# pedantic tag; an information tag alone passes.
execute_process(COMMAND ${LINTIAN} ${flags} ${deb} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE code)
if(out MATCHES "(^|\n)[EWP]: ")
  set(flagged TRUE)
else()
  set(flagged FALSE)
endif()
if(code EQUAL 0 AND flagged)
  message(FATAL_ERROR "lintian ${flags} passed the package with these tags:\n${out}")
elseif(NOT code EQUAL 0 AND NOT flagged)
  message(FATAL_ERROR "lintian ${flags} failed on the package with no tag that should fail "
                      "(${code}):\n${out}${err}")
elseif(flagged)
  # script/package fails on this package; this test is about the flags.
  message(STATUS "the package has tags script/package fails on:\n${out}")
endif()
execute_process(COMMAND ${LINTIAN} ${flags} ${WORK}/warned.deb OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT out MATCHES "W: accrual: priority-extra-is-replaced-by-priority-optional")
  message(FATAL_ERROR "lintian did not report the known warning:\n${out}${err}")
endif()
if(out MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "the warned package has errors too, which would hide the flags:\n${out}")
endif()
if(code EQUAL 0)
  message(FATAL_ERROR "lintian ${flags} passed a package with a warning:\n${out}")
endif()
message(STATUS "lintian ${flags}: fails on the copy with a warning")
