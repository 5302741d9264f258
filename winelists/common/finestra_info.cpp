#include "winelists/common/finestra_info.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_session.h"
#include "winelists/common/wine_utils.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kServicesVersion = "23";
constexpr const char* kNotice = "Gestione delle liste di lavorazione vino - uso interno";

}  // namespace

std::string wine_info_text(bool loader, const wine_info& info) {
  std::string text = std::string(loader ? "Vineloader" : "Vinework") + " (versione " +
                     info.version + ")\n" + kNotice + "\n\n";
  const std::string server = "Server tarno: " + info.address + ":" + info.port;
  const std::string services = std::string("Versione servizi: ") + kServicesVersion;
  const std::string resource =
      info.resource.empty() ? "" : "\nRisorsa del server: " + info.resource;
  const std::string connection = "Connection: " + info.connection;
  if (loader) {
    text += server + "\n" + services + resource + "\n" + connection;
    if (!info.last_file.empty()) text += "\n\nUltimo shape selezionato: " + info.last_file;
  } else {
    text += server + "\n" + connection + "\n" + services + resource;
  }
  return text;
}

void info_icon::OnPaint(platform::gfx::Graphics& g) {
  const std::optional<std::vector<uint8_t>> bytes = ui::resources::icon(IDR_WINE_ICON);
  if (!bytes) return;
  const std::unique_ptr<platform::gfx::Bitmap> picture = platform::gfx::Bitmap::from_memory(*bytes);
  if (!picture) return;
  const ui::Rect r = GetClientRect();
  g.draw_image(*picture, platform::gfx::RectF{0, 0, double(r.Width()), double(r.Height())});
}

FinestraInfo::FinestraInfo(int32_t template_id, int32_t label_id, bool loader,
                           const login_params& params, ui::Wnd* parent)
    : Dialog(template_id, parent), label_id_(label_id), loader_(loader), params_(params) {}

void FinestraInfo::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, label_id_, label_);
}

bool FinestraInfo::OnInitDialog() {
  Dialog::OnInitDialog();
  icon_.SubclassDlgItem(IDC_INFO_ICON, this);
  SetIcon(IDR_WINE_ICON);
  wine_info info{read_user_value(user_key, "VERSION"),
                 params_[1],
                 params_[2],
                 params_[4],
                 params_[5],
                 loader_ ? read_user_value(user_key, "file_selezionato") : ""};
  text_ = wine_info_text(loader_, info);
  label_.SetCaption(text_);
  return true;
}

}  // namespace velmo
