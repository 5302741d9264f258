// A GPS receiver on a pseudo-terminal for the main dialog's tests: plays
// one fix at a time at a national-grid point (fieldviewer/tools/gps_walk.h)
// and waits until the dialog has taken it; a stationary survey stopped with
// "Arresta". The dialog's GPS dialog must be running on the terminal's port
// (use_as_com1 before the dialog starts it).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "core/settings_store.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "fieldviewer/tools/gps_walk.h"
#include "platform/base/registry.h"
#include "platform/serial/port_names.h"
#include "platform/serial/pty_pair.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

class gps_feed {
 public:
  explicit gps_feed(platform::serial::pty_pair& pty) : pty_(pty) {}

  // Maps COM1 to the terminal in the registry and makes it the field
  // viewer's GPS port in `settings`.
  ::testing::AssertionResult use_as_com1(settings_store& settings) {
    if (!pty_.ok()) return ::testing::AssertionFailure() << "no pseudo-terminal";
    if (!platform::registry_store().write([&](platform::registry_key& root) {
          root.make(platform::serial::kSerialPortsKey).set_value("COM1", pty_.slave_path());
        }))
      return ::testing::AssertionFailure() << "the registry";
    settings.set("gps_port", "COM1:", kGlobalSection);
    return ::testing::AssertionSuccess();
  }

  // Sends one fix at the grid point and waits until `dlg` took it; the fix
  // as the GPS dialog holds it.
  gps_fix send(CTvViewerDlg& dlg, double east, double north, int32_t quality = 2) {
    fieldviewer::walk_fix f;
    EXPECT_TRUE(fieldviewer::grid_to_wgs84({east, north}, f.latitude, f.longitude));
    f.quality = quality;
    f.speed_kmh = 3.6;
    ++sent;
    EXPECT_TRUE(pty_.send(fieldviewer::fix_sentences(f)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dlg.last_gps_fix() < sent && std::chrono::steady_clock::now() < until) {
      platform::ui::pump_until_idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(dlg.last_gps_fix(), sent) << "fix " << sent << " not taken";
    return dlg.m_pGps->fix();
  }
  // A stationary survey of `fixes` fixes at the point in the open point
  // dialog, stopped with "Arresta"; the next fix (sent from the same point)
  // hands it on. The survey's mean.
  fieldviewer::grid_point survey(CTvViewerDlg& dlg, double east, double north, int fixes = 2) {
    EXPECT_TRUE(dlg.m_pGpsPoint);
    if (!dlg.m_pGpsPoint) return {};
    platform::ui::user::click(*dlg.m_pGpsPoint->Item<platform::ui::Button>(IDC_GPS_AVVIA));
    double sx = 0, sy = 0;
    for (int i = 0; i < fixes; ++i) {
      const gps_fix f = send(dlg, east, north);
      sx += f.east;
      sy += f.north;
    }
    platform::ui::user::click(*dlg.m_pGpsPoint->Item<platform::ui::Button>(IDC_GPS_ARRESTA));
    send(dlg, east, north);
    return {sx / fixes, sy / fixes};
  }

  uint64_t sent = 0;

 private:
  platform::serial::pty_pair& pty_;
};

}  // namespace velmo::testing
