#pragma once

#include "ui/module/MainModule.h"

class QWidget;

namespace ov {

class MainMenus;

// What a module may ask of the main window that hosts it. The frame
// implements it; a module holds this interface, never the frame itself.
class ModuleHost
{
public:
    ModuleHost() = default;
    virtual ~ModuleHost() = default;
    ModuleHost(const ModuleHost &) = delete;
    ModuleHost &operator=(const ModuleHost &) = delete;

    virtual Module currentModule() const = 0;
    virtual void switchModule(Module module) = 0;
    // Gives the focus to the active note's editor unless the window is
    // minimised or hidden.
    virtual void focusEditor() = 0;
    // The window that owns the module's dialogs.
    virtual QWidget *dialogParent() = 0;
    // The shared menus, toolbars and tray menu the module wires its
    // commands onto.
    virtual MainMenus &mainMenus() = 0;
};

} // namespace ov
