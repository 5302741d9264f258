// CPartUnarDlg: dialog 230 "Lista particelle con unità arboree", the parcels
// of a saved edit that carry tree units, one line per parcel (list 1007,
// sorted by text, item data the parcel id). "Chiudi" ends it. The dialog
// keeps its copy of the lines; it calls no service.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_PART_UNAR = 230;
inline constexpr int32_t IDC_PART_UNAR_LIST = 1007;
inline constexpr int32_t IDC_PART_UNAR_VEDI = 1000;

class CPartUnarDlg : public platform::ui::Dialog {
 public:
  // `parcels`: parcel id to its line (Windows-1252). `document` is the
  // caller's, handed on to the tree-unit list.
  CPartUnarDlg(void* document, std::map<int32_t, std::string> parcels, platform::ui::Wnd* parent);

  const std::map<int32_t, std::string>& parcels() const { return parcels_; }

 protected:
  bool OnInitDialog() override;

 private:
  void* document_;
  std::map<int32_t, std::string> parcels_;
};

}  // namespace velmo
