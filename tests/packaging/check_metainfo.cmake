# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the metainfo METAINFO with APPSTREAMCLI. Errors, warnings and pedantic notes all
# fail; only info lines may remain, and one warning: AppStream 1.0 warns url-homepage-missing,
# which only a real home page would silence, and the project has none (see doc/packaging.md). That
# tag alone is let through; it makes the exit code 3. check_installed.cmake includes this, and
# script/package runs it on the package's own copy, since lintian's override for the same
# warning cannot name the tag.
execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net "${METAINFO}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "(^|\n)W: [^\n:]+:~: url-homepage-missing\n" "\\1" rest "${out}")
if(rest STREQUAL out)
  set(allowed_code 0)
else()
  set(allowed_code 3)
endif()
if(NOT code EQUAL allowed_code OR rest MATCHES "(^|\n)[EWP]: ")
  message(FATAL_ERROR "appstreamcli validate (exit ${code}):\n${out}${err}")
endif()
