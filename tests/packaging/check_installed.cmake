# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into an empty prefix and checks what landed there: the desktop entry and
# the metainfo with the validators distributions run, the manual page with groff, every icon
# size with the size its folder names, and the one id and version across them.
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

# Errors, warnings and pedantic notes all fail; only info lines may remain.
execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net "${PREFIX}/${metainfo}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR out MATCHES "(^|\n)[EWP]: ")
  message(FATAL_ERROR "appstreamcli validate (exit ${code}):\n${out}${err}")
endif()

execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/accrual.1.gz"
                OUTPUT_FILE "${PREFIX}/accrual.1" COMMAND_ERROR_IS_FATAL ANY)
foreach(device ps utf8 ascii)
  execute_process(COMMAND ${GROFF} -man -ww -z -T${device} "${PREFIX}/accrual.1"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "groff -T${device} on accrual.1 (exit ${code}):\n${out}${err}")
  endif()
endforeach()

# A PNG's width and height are the big-endian words at bytes 16 and 20 of its IHDR chunk.
foreach(size IN LISTS ICON_SIZES)
  set(png share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  require_file(${png})
  file(READ "${PREFIX}/${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png}: ${width} × ${height} (signature ${signature}), expected ${size}")
  endif()
endforeach()
file(GLOB icon_dirs RELATIVE "${PREFIX}/share/icons/hicolor" "${PREFIX}/share/icons/hicolor/*")
list(LENGTH ICON_SIZES png_count)
list(LENGTH icon_dirs dir_count)
math(EXPR expected_dirs "${png_count} + 1")
if(NOT dir_count EQUAL expected_dirs)
  message(FATAL_ERROR "icon folders ${icon_dirs}, expected the PNG sizes and scalable")
endif()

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
