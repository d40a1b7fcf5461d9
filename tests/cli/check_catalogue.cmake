# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Brings the sources' marked texts into a copy of the catalogue and fails on any entry left
# unfinished (a new or changed text) or vanished (a text the sources no longer hold).
if(NOT LUPDATE)
  message(FATAL_ERROR "lupdate not found (qt6-l10n-tools)")
endif()
configure_file(${CATALOGUE} ${COPY} COPYONLY)
execute_process(COMMAND ${LUPDATE} -source-language ru -target-language en -locations none
                        ${SOURCES} -ts ${COPY}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${out}${err}")
endif()
file(READ ${COPY} catalogue)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\""
       stale "${catalogue}")
if(stale)
  message(FATAL_ERROR "translations/accrual_en.ts is not finished (cmake --build <dir> --target "
                      "update_translations, then translate):\n${stale}")
endif()
string(REGEX MATCH "sourcelanguage=\"ru" russian_source "${catalogue}")
if(NOT russian_source)
  message(FATAL_ERROR "the catalogue's source language is not Russian")
endif()
