# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Flags every target of the project's own code gets. The arithmetic is specified
# to the bit, so contraction into fused multiply-add is off and fast-math never on.
function(accrual_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(ACCRUAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
endfunction()

if(ACCRUAL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
