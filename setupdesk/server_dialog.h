// FinestraConfigurazioneServer (dialog 104): one server profile of the
// chosen application. The user picks a repository server (list 1009), one
// of the connections it offers for the application (1010), types a user
// name and a password; "Connetti" tests a login, "Salva" stores the
// profile (never the password) and closes with state.result_message set.
//
// Opening preselects the stored server (same address and port) and
// connection. A server change lists the connections the server announced
// for the application, through a session opened only for that. The
// resource edit shows the stored resource; the chosen server's is saved.
// Every message box is captioned "VELMO Configurator". The dialog borrows
// the program's state; closing it drops the session's engine. UI thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/controls/image_button.h"
#include "platform/ui/dialog.h"
#include "setupdesk/setupdesk_state.h"

namespace velmo {

// Which of the offered connections to preselect (-1: none): the stored
// one where it is offered; else, with both profiles on one server and more
// than one connection, the second when the first is the other profile's;
// else the first.
int preselect_connection(const std::vector<std::string>& offered, const std::string& stored,
                         bool same_server, const std::string& other_connection);

class FinestraConfigurazioneServer : public platform::ui::Dialog {
 public:
  explicit FinestraConfigurazioneServer(setupdesk_state& state,
                                        platform::ui::Wnd* parent = nullptr);
  ~FinestraConfigurazioneServer() override;

  // The profile from the controls and the chosen server.
  void collect_server_profile();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnCancel() override;

 private:
  void OnServerChanged();
  void OnConnectionChanged();
  void OnConnetti();
  void OnSalva();
  void ServerChange(int selection);
  void Say(const std::string& text);
  void Close(int result);

  setupdesk_state& state_;
  CImageButton connetti_{image_button_form::kGreyedCopy};
  CImageButton salva_{image_button_form::kGreyedCopy};
};

}  // namespace velmo
