#include "client/user_settings.h"

namespace velmo {

bool load_user_settings(settings_store& store) {
  return store.load(registry_root::current_user, kSettingsKey1, kSettingsKey2, kSettingsKey3);
}

settings_store settings_set_since(const settings_store& now, const settings_store& at_load) {
  settings_store changed;
  for (const auto& [section, keys] : now.sections())
    for (const auto& [key, value] : keys)
      if (!at_load.has(key, section) || at_load.get(key, section, "") != value)
        changed.set(key, value, section);
  return changed;
}

bool save_user_settings(const settings_store& now, const settings_store& at_load) {
  settings_store changed = settings_set_since(now, at_load);
  if (changed.sections().empty()) return true;
  return changed.save(kSettingsKey1, kSettingsKey2, kSettingsKey3);
}

}  // namespace velmo
