// What the registry program's tests share: the demo database, made once per
// test program and copied for each test's own server on loopback; a fresh
// registry store and data folder; the modal hooks with the boxes they saw.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "registry/peoplebook_resources.h"
#include "registry/peoplebook_startup.h"
#include "registry/profile_context.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo::testing {

namespace ui = platform::ui;

struct seen_box {
  std::string text;  // Windows-1252
  std::u16string caption;
  uint32_t icon = 0;
};

// The reply columns of a service given as plain SQL: every name a text.
inline std::string text_columns(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n + ":3";
  return out;
}

class peoplebook_fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!demo_dir()) {
      demo_dir() = std::make_unique<platform::temp_dir>();
      ASSERT_EQ(gisserver_command({"demo", demo_dir()->file("demo.db")}), 0);
    }
  }

  void SetUp() override {
    register_peoplebook_resources();
    ASSERT_TRUE(platform::registry_store().write(
        [](platform::registry_key& root) { root = platform::registry_key(); }));
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(g.db() + side);
    std::filesystem::copy_file(demo_dir()->file("demo.db"), g.db(),
                               std::filesystem::copy_options::overwrite_existing);
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back({platform::utf16_to_cp1252(c.text), c.caption, c.icon});
      if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
      }
      return ui::IDOK;
    };
    hooks.dialog = [this](ui::Dialog& d) {
      if (!on_dialog) {
        ADD_FAILURE() << "dialog " << d.template_id();
        return int(ui::IDCANCEL);
      }
      return on_dialog(d);
    };
    hooks.open_url = [this](const std::u16string& target) {
      opened.push_back(platform::utf16_to_cp1252(target));
      return true;
    };
    ui::set_modal_hooks(hooks);
  }
  void TearDown() override { ui::clear_modal_hooks(); }
  // Sets the hooks again after a change of `hooks`.
  void rehook() { ui::set_modal_hooks(hooks); }

  void start(std::vector<std::string> options = {}) { ASSERT_TRUE(g.start(options)); }
  std::string connection_text(const std::string& resource = "gis") const {
    return "127.0.0.1;gis;" + resource + ";" + std::to_string(g.port);
  }
  // Logs the context in directly; the error text.
  std::string login(profile_context& context, const std::string& user,
                    const std::string& resource = "gis") {
    return login_direct(context, kLoginServerName, kServiceTag, connection_text(resource), user,
                        "demo", kApplicationId, nullptr);
  }
  // A finished parameter store holding one text.
  static bin_store text_params(const std::string& text) {
    bin_store p(1);
    p.put_string(text);
    p.finish();
    return p;
  }
  std::string log_text(const profile_context& context) const {
    std::string bytes;
    platform::read_file(context.log.file_path, bytes);
    return bytes;
  }

  static std::unique_ptr<platform::temp_dir>& demo_dir() {
    static std::unique_ptr<platform::temp_dir> dir;
    return dir;
  }

  platform::temp_dir data;
  scoped_env data_home{"XDG_DATA_HOME", data.path()};
  gisserver_process g;
  ui::ModalHooks hooks;
  std::vector<seen_box> boxes;
  std::deque<int> answers;
  std::vector<std::string> opened;
  std::function<int(ui::Dialog&)> on_dialog;
};

}  // namespace velmo::testing
