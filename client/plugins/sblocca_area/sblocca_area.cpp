// The main program's "Sblocca area per ID" (Plugins/Admin): the id of an
// area lock, as the lock refusal shows it and puts on the clipboard, is
// typed in and sent as cancella_editing_parcels on the program's main
// session. The server releases it for its holder or for a user with the
// unlock right and says why otherwise (its errors are shown by the map
// control's wait). A plug-in of the contract in client/plugin_api.h, on the
// program's UI thread.
#include <cstdint>
#include <string>

#include "client/plugin_api.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "server/service_reply.h"

namespace {

namespace ui = platform::ui;

constexpr int32_t IDD_SBLOCCA_AREA = 30501;
constexpr int32_t IDC_SBLOCCA_ID = 1001;
constexpr const char* kEntry = "sblocca_area";
constexpr const char* kDescription = "Sblocca area per ID";
// The main application: its connection is the program's own login.
constexpr const char* kConnection = "tolmviewv2";
constexpr int32_t kCancelRequestKind = 2;

void register_dialog() {
  static const bool done = [] {
    ui::DialogTemplate t;
    t.caption = u"Sblocca area";
    t.controls = {
        ui::ctl(ui::ControlKind::Static, -1, u"ID del lock da sbloccare:").at(0, 0),
        ui::ctl(ui::ControlKind::Edit, IDC_SBLOCCA_ID, u"", ui::ES_NUMBER).at(0, 1).size(120),
        ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
        ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
    };
    ui::resources::add_dialog(IDD_SBLOCCA_AREA, std::move(t));
    return true;
  }();
  (void)done;
}

// The id typed, preset with the clipboard's when that is a number.
class sblocca_dialog : public ui::Dialog {
 public:
  sblocca_dialog() : Dialog(IDD_SBLOCCA_AREA, nullptr) {}
  std::string id;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override {
    Dialog::DoDataExchange(dx);
    ui::DDX_Text(dx, IDC_SBLOCCA_ID, id);
  }
};

}  // namespace

extern "C" {
TOLMVIEW_PLUGIN_EXPORT int32_t isThisTolmviewPlugin(void) { return 1; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctions(int32_t, const char** t) { *t = kEntry; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctionsDescriptions(int32_t, const char** t) {
  *t = kDescription;
}
TOLMVIEW_PLUGIN_EXPORT void getPluginConnection(int32_t, const char** t) { *t = kConnection; }

TOLMVIEW_PLUGIN_EXPORT void sblocca_area(tolmview_plugin_record* r) {
  if (!r || !r->map) return;
  register_dialog();
  sblocca_dialog d;
  const std::string clip = platform::ui::GetClipboardText();
  if (velmo::string_to_int(clip) > 0) d.id = clip;
  if (d.DoModal() != ui::IDOK) return;
  const int32_t id = velmo::string_to_int(velmo::trim(d.id));
  const std::string caption = "Sblocca area";
  if (id <= 0) {
    ui::MessageBox(nullptr, "ID non valido: " + d.id, caption, ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  velmo::map_control& map = *r->map;
  velmo::bin_store params = velmo::bin_store::init_marked();
  params.put_long(id);
  velmo::service_reply* reply = map.execute_service(
      kCancelRequestKind, r->session_number, "tolmviewv2", "cancella_editing_parcels", &params, "");
  if (!reply) {
    ui::MessageBox(nullptr, std::string("Richiesta non inviata."), caption,
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  map.set_reply_handling(reply->id, "execute_service", false, "", velmo::kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  if (errors == 0)
    ui::MessageBox(nullptr, "Area sbloccata (ID " + std::to_string(id) + ").", caption,
                   ui::MB_ICONINFORMATION | ui::MB_OK);
}
}
