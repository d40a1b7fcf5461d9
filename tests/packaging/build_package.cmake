# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of the finished build into an empty folder, for the tests that
# read it.
file(REMOVE_RECURSE "${PACKAGE_DIR}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${PACKAGE_DIR}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cpack (exit ${code}):\n${out}${err}")
endif()
file(GLOB debs "${PACKAGE_DIR}/accrual_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one accrual_*.deb in ${PACKAGE_DIR}, found: ${debs}")
endif()
