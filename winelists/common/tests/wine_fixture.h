// What the wine programs' tests share: the demo served by the built
// gisserver for the whole suite, an empty registry with the server that
// Setupdesk would have written (SERVER, PORT), a secret store in memory,
// the message boxes answered and kept, and a login of the program's
// session.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "gisserver/tests/param_bytes.h"
#include "platform/base/codepage.h"
#include "platform/base/registry.h"
#include "platform/secret/secret_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "testsupport/gisserver.h"
#include "winelists/common/wine_session.h"

namespace velmo::testing {

namespace ui = platform::ui;
using params = gisserver::testing::params;

// As Setupdesk spells it; the programs name it "tolmviewv2\\user".
inline constexpr const char* kUserKey = "Software\\VELMO\\TolmviewV2\\USER";

// The values of the user key, names as written; nullopt without the key.
inline std::optional<std::map<std::string, std::string>> user_values() {
  platform::registry_key root;
  if (!platform::registry_store().read(root)) return std::nullopt;
  const platform::registry_key* k = root.find(kUserKey);
  if (!k) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : k->values()) out[to_upper(name)] = value;
  return out;
}

inline void set_user_values(const std::map<std::string, std::string>& values) {
  ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
    platform::registry_key& k = root.make(kUserKey);
    for (const auto& [name, value] : values) k.set_value(name, value);
  }));
}

// The plain bytes of a compressing kind's parameters (u32 length, stream).
inline std::string inflated(const std::string& sent) {
  std::vector<uint8_t> out;
  if (sent.size() < 4) return "";
  zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(sent.data()) + 4, sent.size() - 4, out);
  return std::string(out.begin(), out.end());
}

struct box_seen {
  std::string text;
  uint32_t icon = 0;
};

class wine_fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g = new gisserver_process;
    ASSERT_TRUE(serve_demo(*g));
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(platform::registry_store().write(
        [](platform::registry_key& root) { root = platform::registry_key(); }));
    set_user_values({{"SERVER", "127.0.0.1"}, {"PORT", std::to_string(g->port)}});
    platform::set_secret_store_hook(&secrets);
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back({platform::utf16_to_cp1252(c.text), c.icon});
      EXPECT_EQ(platform::utf16_to_cp1252(c.caption), current_wine_program().title)
          << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    hooks.chooser = [this](const ui::ChooserCall& c) -> std::optional<std::u16string> {
      choosers.push_back(c);
      if (!chosen_file) return std::nullopt;
      return platform::cp1252_to_utf16(*chosen_file);
    };
    ui::set_modal_hooks(hooks);
    g->requests();  // what came before the test
  }
  void TearDown() override {
    wine_session& s = the_wine_session();
    s.close();
    s.release_map_control();
    ui::clear_modal_hooks();
    platform::set_secret_store_hook(nullptr);
  }
  void rehook() { ui::set_modal_hooks(hooks); }

  // Logs the program's session in as the dialog does.
  bool login(const std::string& user, const std::string& password = "demo") {
    login_params p;
    p[1] = "127.0.0.1";
    p[2] = std::to_string(g->port);
    p[5] = "tolmviewv2";
    p[6] = user;
    p[8] = password;
    wine_session& s = the_wine_session();
    s.create_map_control();
    s.configure(p);
    return s.connect() && s.login();
  }

  // The requests of one service since the last call (every other kept
  // from the next look only).
  std::vector<gisserver_process::received_request> sent(const std::string& service) {
    std::vector<gisserver_process::received_request> out;
    for (auto& r : g->requests())
      if (r.service == service) out.push_back(std::move(r));
    return out;
  }

  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const box_seen& b : boxes) out.push_back(b.text);
    return out;
  }

  static std::vector<std::string> combo_items(ui::Dialog& d, int32_t id) {
    std::vector<std::string> out;
    ui::ComboBox* c = d.Item<ui::ComboBox>(id);
    for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetLBText(i));
    return out;
  }

  static gisserver_process* g;
  platform::memory_secret_store secrets;
  ui::ModalHooks hooks;
  std::vector<box_seen> boxes;
  std::vector<ui::ChooserCall> choosers;
  std::optional<std::string> chosen_file;
};
inline gisserver_process* wine_fixture::g = nullptr;

}  // namespace velmo::testing
