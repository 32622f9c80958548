#pragma once

#include "core/Settings.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace ov {

// Automatic accelerator letters (AssignAccelerator of Translation.h) for a
// menu bar: its top-level items as one list, then the items of each of its
// menus, one list per menu, one level deep. Loaded texts carry "&&" for a
// literal ampersand, so the single "&" put in here is the only marker.
// Separators and embedded widgets are left alone. The caller runs this only
// when AutoAcceleratorsEnabled().
void AssignAccelerators(QMenuBar *menuBar);
// The same for a right-click menu: its items, then the items of each of its
// submenus, one level deep.
void AssignAccelerators(QMenu *menu);

// Gives a window and its controls the interface font: the window's own font
// takes its name and size, and so does every control that set a font of its
// own, unless that is a courier font (tab widgets, tab bars and toolbars
// take it even then). Labels that do not use a courier font are kept at
// least as high as a label showing "Wg" (13 pixels or more). Every dialog
// calls this first, before it sets its texts.
void ApplyInterfaceFont(QWidget *window, const InterfaceFont &font);
// With the settings' default interface font (the desktop's application font).
void ApplyInterfaceFont(QWidget *window);

} // namespace ov
