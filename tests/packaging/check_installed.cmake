# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into an empty prefix and checks what landed there: the desktop entry and
# the metainfo with the validators distributions run, the manual page with groff, and the one
# id and version across them. test_installed_files reads what the files say.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

function(require_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

set(desktop share/applications/${APP_ID}.desktop)
set(metainfo share/metainfo/${APP_ID}.metainfo.xml)
foreach(path bin/accrual ${desktop} ${metainfo} share/man/man1/accrual.1.gz
             share/man/ru/man1/accrual.1.gz share/bash-completion/completions/accrual
             share/icons/hicolor/scalable/apps/${APP_ID}.svg share/doc/accrual/copyright
             share/doc/accrual/changelog.gz)
  require_file(${path})
endforeach()

# desktop-file-validate exits 0 on hints; a clean entry prints nothing at all.
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/${desktop}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (exit ${code}):\n${out}${err}")
endif()

set(METAINFO "${PREFIX}/${metainfo}")
include(${CMAKE_CURRENT_LIST_DIR}/check_metainfo.cmake)

# Both pages clean, the Russian one read as UTF-8 (-k, as man does) on the UTF-8 terminal,
# the only device of these with Cyrillic glyphs.
foreach(page man/man1 man/ru/man1)
  string(REPLACE "/" "_" name "${page}")
  set(devices ps utf8 ascii)
  if(page STREQUAL "man/ru/man1")
    set(devices utf8)
  endif()
  execute_process(COMMAND gzip -dc "${PREFIX}/share/${page}/accrual.1.gz"
                  OUTPUT_FILE "${PREFIX}/${name}_accrual.1" COMMAND_ERROR_IS_FATAL ANY)
  foreach(device ${devices})
    execute_process(COMMAND ${GROFF} -k -man -ww -z -T${device} "${PREFIX}/${name}_accrual.1"
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
      message(FATAL_ERROR "groff -T${device} on ${page}/accrual.1 (exit ${code}):\n${out}${err}")
    endif()
  endforeach()
endforeach()

# The id, the window class and the version agree across the files.
file(READ "${PREFIX}/${desktop}" entry)
foreach(line "Icon=${APP_ID}" "StartupWMClass=${APP_ID}" "Exec=accrual")
  if(NOT entry MATCHES "\n${line}\n")
    message(FATAL_ERROR "${desktop} lacks '${line}'")
  endif()
endforeach()
file(READ "${PREFIX}/${metainfo}" meta)
foreach(element "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
        "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\"/>" "<binary>accrual</binary>"
        "<content_rating type=\"oars-1.1\"/>")
  string(FIND "${meta}" "${element}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${metainfo} lacks ${element}")
  endif()
endforeach()
