# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package script/package builds (cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME accrual)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ACCRUAL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "accrued sum of a loan under simple interest, and its graph")
# CPack puts the summary on the first line and this text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small desktop calculator with a window in Russian for the sum a loan
reaches under simple interest when a tax is taken from the interest,
evaluated in double precision and rounded once to single. It computes
one accrued sum from the loan sum, the tax rate, the number of periods
and the accrual rate, or draws the accrued sum against the number of
periods.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ACCRUAL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts and Qt's Russian texts are loaded at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, qt6-translations-l10n")
# Qt's Wayland plugin, so that a Wayland session shows the window natively (sharp at a
# fractional scale). Recommended rather than required: without it GNOME and Plasma still
# show the window through XWayland, and a session with no X server at all gets the
# program's one line naming this package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
