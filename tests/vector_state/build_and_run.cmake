# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures and builds tests/vector_state (the core without the vector passes) in WORK and
# runs its vector state test.
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         -DQt6_DIR=<folder> -P build_and_run.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/vector_state -B ${WORK}
                        -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${Qt6_DIR}
                        -DACCRUAL_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "configuring the serial core failed:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} -j4
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "building the serial core failed:\n${out}${err}")
endif()
execute_process(COMMAND ${WORK}/test_vector_state RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "test_vector_state of the serial core failed (${code})")
endif()
