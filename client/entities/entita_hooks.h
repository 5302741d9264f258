// The side panel's optional callbacks on an entity: one its load calls after
// loading, one its layer clearing calls. Each is a function with a context
// pointer the installer keeps alive; an empty hook does nothing. The
// document installs its side panel's pair on the parcel and island views.
// UI thread only.
#pragma once

namespace velmo {

class entitaBase;

struct entita_hook {
  void (*fn)(void* context, entitaBase& entity) = nullptr;
  void* context = nullptr;

  void operator()(entitaBase& entity) const {
    if (fn != nullptr) fn(context, entity);
  }
};

struct entita_hooks {
  entita_hook after_load;
  entita_hook on_clear;
};

}  // namespace velmo
