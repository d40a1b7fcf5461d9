# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

include(CheckCXXCompilerFlag)

# Debian's hardening (dpkg-buildflags with hardening=+all), on the project's own targets
# only: Qt's headers and the test framework's code are compiled into them either way.
set(accrual_hardening_compile -fstack-protector-strong -Wformat -Werror=format-security
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ACCRUAL_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    list(APPEND accrual_hardening_compile ${flag})
  endif()
endforeach()
set(accrual_hardening_link -Wl,-z,relro -Wl,-z,now)

set(accrual_sanitize_flags -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Flags every target of the project's own code gets. The arithmetic is specified
# to the bit, so contraction into fused multiply-add is off and fast-math never on.
function(accrual_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(ACCRUAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
  # A sanitized library needs the runtime wherever it is linked, so the link flag goes on.
  if(ACCRUAL_SANITIZE)
    target_compile_options(${target} PRIVATE ${accrual_sanitize_flags})
    target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
  endif()
  if(ACCRUAL_HARDENING)
    target_compile_options(${target} PRIVATE ${accrual_hardening_compile})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE ${accrual_hardening_link})
    endif()
  endif()
endfunction()

# A layer's headers are included as "<folder>/<file>.h" through an include root of its own in
# the build tree, holding a link to that one folder: a target sees the folders of the layers
# it links and no other (core cannot reach input/, input cannot reach platform/ or app/).
# With FILES, the root links only those files of the folder, not its subfolders: app/'s shared
# headers are reachable without the rooms beneath them.
function(accrual_layer_include target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" FILES)
  string(MAKE_C_IDENTIFIER "${folder}" name)
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  if(arg_FILES)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(file IN LISTS arg_FILES)
      if(NOT EXISTS ${root}/${folder}/${file})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${file} ${root}/${folder}/${file}
             SYMBOLIC)
      endif()
    endforeach()
  elseif(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# A tool that only the packaging files or the tests use. Without it the variable is false and
# one status line tells what the build leaves out; ACCRUAL_REQUIRE_TOOLS makes it an error.
function(accrual_find_tool var name leaves_out)
  find_program(${var} ${name})
  if(NOT ${var})
    if(ACCRUAL_REQUIRE_TOOLS)
      message(FATAL_ERROR "${name} not found; ${leaves_out} needs it")
    endif()
    message(STATUS "${name} not found: leaving out ${leaves_out}")
  endif()
endfunction()
