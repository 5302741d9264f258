// CPeoplebookDlg: the registry program's main window (dialog 506): the
// logged-in user's person ("SCHEDA ANAGRAFICA") and user card ("SCHEDA
// UTENTE") as two lists of label and value, below toolbar 504, with menu
// 119. A user associated with no person, or with more than one, sees the
// label "Nessun soggetto anagrafico associato" in place of the lists.
//
// Its commands: the person editor, the association and dissociation, the
// user card, the password change, the copy of both cards to the clipboard,
// the registry tables' export and import (the cards are shown afresh after
// an import), the log's view and deletion, the information box and the
// lists' context menu. UI thread only.
#pragma once

#include <string>

#include "client/controls/label.h"
#include "client/controls/report_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

namespace velmo {

class map_layer;
class profile_context;

// The text of "Data e luogo di nascita", "Residenza" and "Domicilio" of a
// person record (fields looked up without regard to case).
std::string birth_text(map_layer& person);
std::string address_text(map_layer& person, const std::string& suffix);
// The tooltip of a command: its string resource, the part after a line end
// that is not its first character, at most 80 characters.
std::u16string command_tooltip(int32_t id);
// The information box's text for the login session.
std::string information_text(const profile_context& context);

class CPeoplebookDlg : public platform::ui::Dialog {
 public:
  explicit CPeoplebookDlg(profile_context& context, platform::ui::Wnd* parent = nullptr);

  // Fills both lists from the server and shows them or the label.
  void refresh();

  CReportCtrl& person_list() { return person_list_; }
  CReportCtrl& card_list() { return card_list_; }
  CLabel& label() { return label_; }
  platform::ui::ToolBar& toolbar() { return toolbar_; }
  map_layer* person_record() const { return person_record_; }
  map_layer* card_record() const { return card_record_; }

  void OnSoggetto();
  void OnAssocia();
  void OnScheda();
  void OnDissocia();
  void OnCopiaAppunti();
  void OnCambioPassword();
  void OnEsporta();
  void OnImporta();
  void OnConsultaLog();
  void OnAzzeraLog();
  void OnInformazioni();
  void OnEsci();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnListRightClick();
  void OnPersonDoubleClick();
  void OnCardDoubleClick();
  void RunCommand(int32_t id);
  void FillPerson(map_layer& person);
  void FillCard(map_layer* card);
  void ShowLists(bool lists);

  profile_context& context_;
  platform::ui::ToolBar toolbar_;
  CReportCtrl person_list_;
  CReportCtrl card_list_;
  CLabel label_;
  map_layer* person_record_ = nullptr;
  map_layer* card_record_ = nullptr;
};

}  // namespace velmo
