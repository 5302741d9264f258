// What Setupdesk's window tests share: an empty registry store for every
// test, a repository folder of the test's own, the registry's values read
// back, and the modal hooks with the message boxes they saw.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "setupdesk/setupdesk_resources.h"
#include "setupdesk/setupdesk_state.h"
#include "testsupport/scoped_env.h"

namespace velmo::testing {

namespace ui = platform::ui;

// The values of a registry key, names upper-cased as they were written;
// nullopt when the key is missing.
inline std::optional<std::map<std::string, std::string>> registry_values(const std::string& key) {
  platform::registry_key root;
  if (!platform::registry_store().read(root)) return std::nullopt;
  const platform::registry_key* k = root.find(key);
  if (!k) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : k->values()) out[name] = value;
  return out;
}

inline void set_registry_values(const std::string& key,
                                const std::map<std::string, std::string>& values) {
  ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
    platform::registry_key& k = root.make(key);
    for (const auto& [name, value] : values) k.set_value(name, value);
  }));
}

inline std::string repository_block(const std::string& name, const std::string& ip, int32_t port,
                                    const std::string& resource = "") {
  return "<server>\n<name>" + name + "</name>\n<ip>" + ip + "</ip>\n<port>" + std::to_string(port) +
         "</port>\n<resource>" + resource +
         "</resource>\n<application>lpis_rilascio</application>\n</server>\n";
}

class setupdesk_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    register_setupdesk_resources();
    ASSERT_TRUE(platform::registry_store().write(
        [](platform::registry_key& root) { root = platform::registry_key(); }));
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(platform::utf16_to_cp1252(c.text));
      EXPECT_EQ(c.caption, u"VELMO Configurator") << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    ui::set_modal_hooks(hooks);
  }
  void TearDown() override { ui::clear_modal_hooks(); }
  // Sets the hooks again after a change.
  void rehook() { ui::set_modal_hooks(hooks); }

  void write_repository(const std::string& text) {
    ASSERT_TRUE(platform::write_file_atomic(repo.file("test.config"), text));
  }

  // The state as the program makes it at start: the repository read now.
  std::unique_ptr<setupdesk_state> fresh_state(const std::string& app) {
    auto s = std::make_unique<setupdesk_state>();
    for (const application_row& a : applications())
      if (app == a.chosen_app) s->key = key_of(a);
    return s;
  }

  static std::u16string text_of(ui::Dialog& d, int32_t id) { return d.GetDlgItemTextW(id); }
  static std::vector<std::string> combo_items(ui::Dialog& d, int32_t id) {
    std::vector<std::string> out;
    ui::ComboBox* c = d.Item<ui::ComboBox>(id);
    for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetLBText(i));
    return out;
  }

  platform::temp_dir repo;
  scoped_env repository_variable{"TARNO_REPOSITORY", repo.path()};
  ui::ModalHooks hooks;
  std::vector<std::string> boxes;
};

}  // namespace velmo::testing
