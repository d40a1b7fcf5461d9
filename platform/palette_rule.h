// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPalette>

class QStyleOption;
class QWidget;

namespace platform {

// The controls' palette rule, group by group, whatever the theme:
// - Inactive: the active group's text and faces, so that an enabled caption keeps its
//   contrast while another window (a message box) is active; only disabled text is dimmed.
// - Active and inactive edges, the outline (Dark) and the light edge (Light) of the etched
//   frames and the picture's sunken border, each stand 3:1 apart from the face, the least
//   for a control's boundary, moved toward the text colour where the theme's are fainter.
// - Disabled text stands 1.5:1 apart from enabled text and no further from its background
//   than enabled text; a disabled edge is never more prominent than an enabled one.
// Returns the palette with the rule applied; the theme's own colours are kept wherever
// they already keep it.
[[nodiscard]] QPalette WithPaletteRule(const QPalette &palette);

// The rule's inactive clause for what a style draws from the window's state instead of the
// palette (the Adwaita styles' field outlines, which would otherwise fade in an inactive
// window below the disabled ones): an option of an inactive window is drawn as active.
void DrawnAsActive(QStyleOption &option);

// Applies the rule to the control now and again before the control sees each palette
// change (a theme switched while the window is open).
void KeepPaletteRule(QWidget *control);

} // namespace platform
