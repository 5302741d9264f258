// The main program's user settings in the registry store, key
// software\velmo\TolmviewV2 (GLOBAL: values of the key; USER, BACKGROUND,
// LAST: sub-keys), and the one rule of saving them: a run writes back only
// the values it set, so what another program (the server configuration,
// the wine list programs) wrote to the shared key meanwhile survives.
//
// Plain functions over stores; one thread at a time per store.
#pragma once

#include <string_view>

#include "core/settings_store.h"

namespace velmo {

inline constexpr std::string_view kSettingsKey1 = "software";
inline constexpr std::string_view kSettingsKey2 = "velmo";
inline constexpr std::string_view kSettingsKey3 = "TolmviewV2";
inline constexpr std::string_view kUserSection = "USER";
// The program's build, the settings' GLOBAL/VERSION and a new document's title.
inline constexpr std::string_view kBuildVersion = "Build 60";
// The GIS server host when USER/server names none.
inline constexpr std::string_view kDefaultServerHost = "127.0.0.1";

// Loads the program's key into `store`; false when there is none.
bool load_user_settings(settings_store& store);
// The values of `now` that `at_load` lacks or holds with another text.
settings_store settings_set_since(const settings_store& now, const settings_store& at_load);
// Writes the values of `now` set since `at_load`; false when the registry
// could not be written.
bool save_user_settings(const settings_store& now, const settings_store& at_load);

}  // namespace velmo
