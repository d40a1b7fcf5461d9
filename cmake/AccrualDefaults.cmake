# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

include(CheckCXXCompilerFlag)

# Debian's hardening (dpkg-buildflags with hardening=+all), on the project's own targets
# only: Qt's headers and the test framework's code are compiled into them either way.
# The fortify level is 3, where Debian's default is 2: level 2 leaves a read into a buffer at a
# variable offset unchecked (the --batch reader's), level 3 checks it against the size it
# tracks at run time. A compiler without that tracking gets level 2 from glibc.
set(accrual_hardening_compile -fstack-protector-strong -Wformat -Werror=format-security
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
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

# The source tree's top, also for a project that includes this file from elsewhere.
get_filename_component(ACCRUAL_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# A target's headers are included as "<folder>/<file>.h" through an include root of its own in
# the build tree that links exactly the headers among its sources, so that a target sees the
# headers of the targets it links and no other.
function(accrual_layer_include target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(links)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      get_filename_component(header ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH inside ${ACCRUAL_SOURCE_ROOT}/${folder} ${header})
      list(APPEND links ${root}/${folder}/${inside})
      if(NOT EXISTS ${root}/${folder}/${inside})
        get_filename_component(parent ${root}/${folder}/${inside} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${header} ${root}/${folder}/${inside} SYMBOLIC)
      endif()
    endif()
  endforeach()
  # A header no longer among the sources leaves the root.
  file(GLOB_RECURSE linked LIST_DIRECTORIES false ${root}/*)
  foreach(link IN LISTS linked)
    if(NOT link IN_LIST links)
      file(REMOVE ${link})
    endif()
  endforeach()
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
