// CPartUnarDlg: dialog 230 "Lista particelle con unità arboree", the parcels
// of a saved edit that carry tree units, one line per parcel (list 1007,
// sorted by text, item data the parcel id). "Vedi unar" (1000), or a
// double-click on a line, opens the tree-unit list of the selected line's
// parcel through the opener's function and leaves this dialog open, so the
// parcels can be gone through one after the other; with no line selected
// it does nothing. "Chiudi" ends it. The dialog keeps its copy of the
// lines; it calls no service.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_PART_UNAR = 230;
inline constexpr int32_t IDC_PART_UNAR_LIST = 1007;
inline constexpr int32_t IDC_PART_UNAR_VEDI = 1000;
inline constexpr int32_t IDC_PART_UNAR_COMUNE = 1077;

class CPartUnarDlg : public platform::ui::Dialog {
 public:
  // `parcels`: parcel id to its line (Windows-1252). `show_units` opens the
  // tree-unit list of a parcel, modally (the document's show_unars).
  CPartUnarDlg(std::function<void(int32_t parcel)> show_units,
               std::map<int32_t, std::string> parcels, platform::ui::Wnd* parent);

  const std::map<int32_t, std::string>& parcels() const { return parcels_; }

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;

 private:
  void OnVediUnar();

  std::function<void(int32_t)> show_units_;
  std::map<int32_t, std::string> parcels_;
};

}  // namespace velmo
