// Toolkit side of a dialog's bars (dialog_bars.cpp): internal to
// platform/ui, never included by programs.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

#include <memory>

#include "platform/ui/menu.h"

namespace platform::ui {

class Dialog;

// The edge (ToolBar::Dock) a docked toolbar keeps, as a property of its bar.
inline constexpr const char* kDockProperty = "velmo_dock";

struct DialogBars {
  explicit DialogBars(Dialog& d) : dialog(d) {}

  // The menu bar, made when missing: laid out by the dialog's layout when
  // it has one, else kept across the top by place_menu_bar.
  QMenuBar* menu_bar();
  // Across the top at its height for the dialog's width (no layout only).
  void place_menu_bar();
  // The rows the menu bar takes; 0 without one.
  int menu_height() const;

  Dialog& dialog;
  QPointer<QMenuBar> bar;
  QPointer<QToolButton> window_button;
  std::unique_ptr<Menu> menu;
  std::unique_ptr<Menu> system_menu;
};

}  // namespace platform::ui
