// FinestraInfo: the wine programs' information box (the loader's dialog
// 137 with label 139, the manager's 145 with label 146): the program's
// version (VERSION under the user key), the server of the login, the
// services version "23", the connection and, in the loader, the last CSV
// file chosen (file_selezionato), as wine_info_text lays them out, beside
// the program's icon. It changes nothing. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/label.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"

namespace velmo {

struct login_params;

// What the box tells.
struct wine_info {
  std::string version;
  std::string address;
  std::string port;
  std::string resource;
  std::string connection;
  std::string last_file;  // the loader's only
};

// The loader's lines: title, notice, empty, server, services, resource
// (when any), connection, then an empty line and the last file (when
// any); the manager's: title, notice, empty, server, connection, services,
// resource (when any). Joined by "\n", none after the last.
std::string wine_info_text(bool loader, const wine_info& info);

// The box's picture: the program's icon (IDR_WINE_ICON) drawn whole.
class info_icon : public platform::ui::CustomWnd {
 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
};

class FinestraInfo : public platform::ui::Dialog {
 public:
  // The box of a program: its template and label, the login's texts.
  FinestraInfo(int32_t template_id, int32_t label_id, bool loader, const login_params& params,
               platform::ui::Wnd* parent = nullptr);

  const std::string& text() const { return text_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  int32_t label_id_;
  bool loader_;
  const login_params& params_;
  CLabel label_;
  info_icon icon_;
  std::string text_;
};

}  // namespace velmo
