// AssociaSoggetto (dialog 508): the logged-in user picks, from the
// registry's persons filtered by surname and name, the person that stands
// for him, and binds his account to it ("AssociaUtenteAnagrafica"). An
// association he has already is dissolved first; when the new one then
// fails, the person found before is bound again, so that nobody is left
// without his person by a failed change.
//
// The list's reply layer belongs to the program context. UI thread only.
#pragma once

#include <string>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_layer;
class profile_context;

// Binds the logged-in user to `person` (tax code): his present person, if
// he has exactly one, is let go first and bound again when the new binding
// fails. No box is shown.
enum class rebind_result { bound, not_dissociated, not_bound };
rebind_result rebind_user(profile_context& context, const std::string& person);

class AssociaSoggetto : public platform::ui::Dialog {
 public:
  AssociaSoggetto(profile_context& context, platform::ui::Wnd* parent);
  // Preset by the caller; the tax code follows the selection.
  std::string cf_soggetto, cognome, nome;

  CReportCtrl& list() { return list_; }
  CLabel& label() { return label_; }
  void OnRicarica();
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void Load();
  void OnSelectionChanged(platform::ui::Notify& n);
  void OnListClick();
  void ShowSelected(int row);
  void ShowNone();

  profile_context& context_;
  CReportCtrl list_;
  CLabel label_;
  map_layer* reply_ = nullptr;
};

}  // namespace velmo
