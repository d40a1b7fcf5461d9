# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# The tests of the build in BUILD_DIR as CTest lists them (its json-v1 form), and their count,
# for the checks that read every test's command or properties.
macro(accrual_list_tests json count)
  execute_process(COMMAND ${CTEST} --show-only=json-v1 --test-dir ${BUILD_DIR}
                  OUTPUT_VARIABLE ${json} RESULT_VARIABLE accrual_list_status)
  if(NOT accrual_list_status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed in ${BUILD_DIR} (${accrual_list_status})")
  endif()
  string(JSON ${count} LENGTH "${${json}}" tests)
endmacro()
