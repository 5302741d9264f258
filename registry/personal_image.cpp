#include "registry/personal_image.h"

#include <optional>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/net/http_channel.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/profile_context.h"
#include "registry/small_windows.h"

namespace velmo {

namespace ui = platform::ui;

bool is_web_address(const std::string& address) {
  return starts_with_nocase(address, "http://") || starts_with_nocase(address, "https://");
}

void open_web_address(profile_context& context, const std::string& address) {
  if (address.empty()) return;
  if (!is_web_address(address)) {
    context.show_message("url_non_valido", ui::MB_ICONWARNING);
    return;
  }
  ui::OpenUrl(to_wide(address));
}

namespace {

// The whole body of a GET, or nothing.
std::optional<std::string> fetch(const std::string& address) {
  platform::net::http_channel channel;
  if (channel.set_target("", 0, address, false) != platform::net::open_ok) return std::nullopt;
  platform::net::answer_buffer answer;
  if (channel.send_request(nullptr, 0, answer) != platform::net::send_ok) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(answer.data.get()), answer.length);
}

}  // namespace

void download_personal_image(profile_context& context, ui::Wnd* owner, const std::string& address) {
  if (address.empty()) {
    context.show_message("url_vuoto", ui::MB_ICONERROR);
    return;
  }
  const size_t dot = address.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : to_upper(address.substr(dot + 1));
  if (extension != "BMP" && extension != "JPG" && extension != "PNG" && extension != "GIF") {
    context.show_message("img_format_not_valid", ui::MB_ICONERROR);
    return;
  }
  if (!is_web_address(address)) {
    context.show_message("url_non_valido", ui::MB_ICONWARNING);
    return;
  }
  const size_t slash = address.find_last_of("\\/");
  ui::FileDialogOptions options;
  options.initial =
      to_wide(to_upper(slash == std::string::npos ? address : address.substr(slash + 1)));
  options.overwrite_prompt = true;
  const std::optional<std::u16string> target = ui::ChooseSaveFile(owner, options);
  if (!target) {
    context.show_message("download_immagine_annullato", ui::MB_ICONWARNING);
    return;
  }
  const std::string path = to_narrow(*target);
  bool written = false;
  {
    ui::WaitCursor wait_cursor;
    FinestraAttesa wait;
    wait.CreateWait();
    wait.SetMessage("Scaricamento immagine in corso...");
    wait.UpdateWindow();
    if (const std::optional<std::string> bytes = fetch(address))
      written = platform::write_file_atomic(path, *bytes, 0644);
    wait.DestroyWindow();
  }
  if (!written) {
    context.show_message("download_img_error", ui::MB_ICONERROR);
    return;
  }
  FinestraImmagine image(context, owner);
  image.file_path = path;
  image.DoModal();
}

}  // namespace velmo
