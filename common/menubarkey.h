#pragma once

class QMainWindow;

/// Makes F10 give the window's menu bar the keyboard, as in other desktop programs: the first
/// menu is highlighted, the arrows walk the menus and Down opens one.
void OpenMenuBarWithF10(QMainWindow &window);
