// The document of an editing phase against `gisserver demo` on loopback:
// the entity tests' session of "demo" (field_session) with the user name
// set as the login sets it, every message box answered and kept with what
// the clipboard held when it was shown, a second document logged in as the
// demo's second technician "neri" on the same server when asked, and the
// parameter bytes of the requests as the server received them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/entities/tests/field_session.h"
#include "core/files.h"
#include "core/zlib_buffer.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/shell.h"

namespace velmo::testing {

struct phase_box {
  std::string caption, text;  // Windows-1252
  uint32_t icon = 0;
  std::string clipboard;  // when the box was shown
};

class editing_phase : public field_session {
 public:
  void SetUp() override {
    field_session::SetUp();
    doc.user_name = "demo";
  }

  // The second technician's document on the same server, with the layer
  // set-up and its own view.
  void log_in_second() {
    const std::string folder = g.folder() + "neri/";
    ASSERT_TRUE(make_dir(folder));
    server_session* s = log_in_as(g, other.map, "neri", ";TAG=gis;BUFFER_PATH=" + folder, folder);
    ASSERT_NE(s, nullptr);
    other.main_session = s->server_id;
    other.user_name = "neri";
    other.work_list_id = 113;
    SetupLayers(other.map);
    g.requests();
  }

  // The service answers `sql` (its rows: one text column) from now on.
  void lock_answers(const std::string& sql) {
    ASSERT_EQ(g.command({"service", "tolmviewv2", "rectangle_lock", "3", "--columns", "value:3:255",
                         "--sql", sql}),
              0);
  }
  // The service fails with the code and text from now on (code 0: answers
  // again).
  void fail(const std::string& service, int code, const std::string& text = "") {
    ASSERT_EQ(g.command({"fail", "tolmviewv2", service, std::to_string(code), text}), 0);
  }

  // The parameters of a request as sent, expanded for the compressing
  // kinds (u32 stream length, then the zlib stream).
  static std::string plain_params(const received& r) {
    if (r.kind != 4 && r.kind != 14) return r.params;
    std::vector<uint8_t> out;
    if (r.params.size() < 4 ||
        zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(r.params.data()) + 4,
                            r.params.size() - 4, out) != 0)
      return "?";
    return std::string(out.begin(), out.end());
  }

  // The names of the services the server ran since the last call.
  std::vector<std::string> services_run() {
    std::vector<std::string> out;
    for (const received& r : g.requests()) out.push_back(r.service);
    return out;
  }

  CTolmviewV2Doc other;
  std::vector<phase_box> shown;

 private:
  platform::ui::ModalHooks answers() {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      shown.push_back(
          {to_narrow(c.caption), to_narrow(c.text), c.icon, platform::ui::GetClipboardText()});
      return platform::ui::IDOK;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    return h;
  }
  // Over the hooks of field_session, which keep nothing of the clipboard.
  platform::ui::ScopedModalHooks hooks_{answers()};
};

}  // namespace velmo::testing
