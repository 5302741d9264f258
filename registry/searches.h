// The postal searches of the person editor: RicercaComune (dialog 501, a
// municipality by province and name), RicercaCAP (502, a postal code by
// address) and RicercaVIE (503, a street by municipality, street type and
// name). Each is seeded by the caller, searches at once when the seed is
// not empty, lists the reply's rows and hands back the chosen one on
// "Conferma" or a double click.
//
// Filter texts go to the server trimmed and without "%"; an empty filter
// travels with the flag 1 so the server does not filter by it. The reply
// layer belongs to the program context. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "client/controls/image_button.h"
#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class bin_store;
class profile_context;

// What the three searches share: the buttons, the list, the status line,
// the search and the choice of a row.
class postal_search : public platform::ui::Dialog {
 public:
  CReportCtrl& list() { return list_; }
  CLabel& status() { return status_; }

 protected:
  struct shape {
    int32_t template_id, search_button, list, status;
    const char16_t* layout;
    const char* service;
    std::vector<const char*> fields;
  };
  postal_search(profile_context& context, platform::ui::Wnd* parent, shape s);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  // Checks the filters ("Cerca"); false after the warning.
  virtual bool FiltersGiven() = 0;
  virtual void FillParams(bin_store& params) = 0;
  // The chosen row into the result members.
  virtual void TakeRow(int row) = 0;
  // Runs the service and fills the list.
  void RunSearch();
  void OnCerca();
  std::string Field(int32_t id) const;

  profile_context& context_;
  shape shape_;
  CImageButton ok_, cancel_, search_;
  CReportCtrl list_;
  CLabel status_;
};

class RicercaComune : public postal_search {
 public:
  RicercaComune(profile_context& context, platform::ui::Wnd* parent);
  std::string comune;  // the seed; on IDOK code + " " + name + " " + province
  void Search() { RunSearch(); }
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  bool FiltersGiven() override;
  void FillParams(bin_store& params) override;
  void TakeRow(int row) override;
};

class RicercaCAP : public postal_search {
 public:
  RicercaCAP(profile_context& context, platform::ui::Wnd* parent);
  std::string filtro;  // the seed
  std::string cap;     // the result
  void Search() { RunSearch(); }
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  bool FiltersGiven() override;
  void FillParams(bin_store& params) override;
  void TakeRow(int row) override;
};

class RicercaVIE : public postal_search {
 public:
  RicercaVIE(profile_context& context, platform::ui::Wnd* parent);
  std::string comune;    // the seed
  std::string tipo_via;  // the results
  std::string via;
  void Search() { RunSearch(); }
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  bool FiltersGiven() override;
  void FillParams(bin_store& params) override;
  void TakeRow(int row) override;
};

}  // namespace velmo
