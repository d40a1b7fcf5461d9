# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# A quoted include names a header from the top of the tree ("<folder>/<file>") or beside its file,
# and no include climbs with "..": looked up beside the including file first, "../window/form1.h"
# or "window/form1.h" would reach a room its include roots do not hold.
cmake_minimum_required(VERSION 3.25)
set(roots core input platform app tests)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/input/*.h
     ${SOURCE_DIR}/input/*.cpp ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/doc/*.cpp)
set(faults)
foreach(file IN LISTS files)
  get_filename_component(folder "${SOURCE_DIR}/${file}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
      set(path "${CMAKE_MATCH_1}")
      set(quoted FALSE)
      if(line MATCHES "#[ \t]*include[ \t]*\"")
        set(quoted TRUE)
      endif()
      string(REPLACE "/" ";" parts "${path}")
      list(GET parts 0 first)
      list(LENGTH parts depth)
      if("${path}" MATCHES "(^|/)\\.\\.?(/|$)")
        list(APPEND faults "${file}: ${line}")
      elseif(quoted AND depth GREATER 1 AND NOT first IN_LIST roots)
        list(APPEND faults "${file}: ${line}")
      elseif(quoted AND depth EQUAL 1 AND NOT path MATCHES "\\.moc$"
             AND NOT EXISTS "${folder}/${path}")
        list(APPEND faults "${file}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH files count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} sources found under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that bypass the include roots:\n  ${text}")
endif()
