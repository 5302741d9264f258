#include "platform/ui/cmd_target.h"

#include "platform/base/codepage.h"

namespace platform::ui {

void CmdUI::SetText(const std::string& cp1252) { SetText(cp1252_to_utf16(cp1252)); }

const MapEntry* MessageMap::Find(MapEntry::Kind kind, int32_t code, int32_t id) const {
  for (const MessageMap* m = this; m; m = m->base_) {
    for (const MapEntry& e : m->entries_) {
      if (e.kind != kind) continue;
      if (kind == MapEntry::Kind::Message) {
        if (e.code == code) return &e;
        continue;
      }
      // Commands are code 0 only: a notification with another code reaches
      // only the entries made for that code.
      if (e.code == code && id >= e.first && id <= e.last) return &e;
    }
  }
  return nullptr;
}

const MessageMap* CmdTarget::message_map() {
  static const MessageMap map(nullptr, {});
  return &map;
}

bool CmdTarget::OnCmdMsg(CmdMsg& msg) {
  const MessageMap* map = GetMessageMap();
  const MapEntry* e = nullptr;
  if (msg.ui) {
    e = map->Find(MapEntry::Kind::UpdateUI, 0, msg.id);
  } else {
    e = map->Find(MapEntry::Kind::Notify, msg.code, msg.id);
    if (!e && msg.code == 0) e = map->Find(MapEntry::Kind::Command, 0, msg.id);
  }
  if (!e) return false;
  if (!msg.probe) e->call(*this, &msg, 0, 0, nullptr);
  return true;
}

bool CmdTarget::DispatchMessageEntry(uint32_t message, uint64_t w, int64_t l, int64_t* ret) {
  const MapEntry* e =
      GetMessageMap()->Find(MapEntry::Kind::Message, static_cast<int32_t>(message), 0);
  if (!e) return false;
  int64_t r = 0;
  e->call(*this, nullptr, w, l, &r);
  if (ret) *ret = r;
  return true;
}

}  // namespace platform::ui
