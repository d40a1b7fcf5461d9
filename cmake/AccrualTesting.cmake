# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# The environment every test runs in, however CTest is started, so that the suite reaches none
# of the desktop's displays, printers, services, files, themes or dates (the locale stays: the
# tests hold under any). The runtime folder is one in the build tree, as Qt would make one in
# the system's temporary folder.
set(accrual_test_nowhere ${PROJECT_BINARY_DIR}/test-nowhere)
set(ACCRUAL_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=set:offscreen
    CUPS_SERVER=set:${accrual_test_nowhere}/cups.sock
    PRINTER=unset:
    LPDEST=unset:
    DBUS_SESSION_BUS_ADDRESS=set:unix:path=${accrual_test_nowhere}/session-bus
    HOME=set:${PROJECT_BINARY_DIR}/test-home
    XDG_CONFIG_HOME=unset:
    XDG_DATA_HOME=unset:
    XDG_CACHE_HOME=unset:
    XDG_STATE_HOME=unset:
    XDG_RUNTIME_DIR=set:${PROJECT_BINARY_DIR}/test-runtime
    DISPLAY=unset:
    WAYLAND_DISPLAY=unset:
    QT_QPA_PLATFORMTHEME=unset:
    QT_STYLE_OVERRIDE=unset:
    GTK_THEME=unset:
    QT_SCALE_FACTOR=unset:
    QT_SCREEN_SCALE_FACTORS=unset:
    QT_FONT_DPI=unset:
    SOURCE_DATE_EPOCH=unset:)
if(ACCRUAL_SANITIZE)
  # Qt keeps caches for the life of the process; they are not the code under test's leaks.
  list(APPEND ACCRUAL_TEST_ENVIRONMENT ASAN_OPTIONS=set:detect_leaks=0
       UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1)
endif()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-home ${PROJECT_BINARY_DIR}/test-runtime)
# Qt takes a runtime folder only when it is its user's alone.
file(CHMOD ${PROJECT_BINARY_DIR}/test-runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# Gives every test of the calling directory the environment above, once the directory has
# added them all. Each CMakeLists.txt that adds tests calls it; the test tests_are_hermetic
# fails on a test without it.
function(accrual_hermetic_tests)
  cmake_language(DEFER CALL accrual_apply_test_environment)
endfunction()

function(accrual_apply_test_environment)
  get_directory_property(tests TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 ${ACCRUAL_TEST_ENVIRONMENT})
  endif()
endfunction()
