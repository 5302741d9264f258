#include "client/unar/tree_units.h"

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/ui/controls.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kApplication = "tolmviewv2";
constexpr int32_t kQuery = 1;

struct unar_request {
  std::string_view service;
  std::string_view layer;
};
constexpr unar_request kRequests[] = {
    {"unar_particella_v3", kUnarLayer},
    {"suolo_unar_particella_v2", kUnarSoilLayer},
    {"piante_unar_particella_v2", kUnarPlantLayer},
};

// The listing reads the decode columns by place.
constexpr int32_t kTypeColumn = 0;
constexpr int32_t kFieldColumn = 1;
constexpr int32_t kCodeColumn = 2;
constexpr int32_t kDescriptionColumn = 3;
constexpr int32_t kFlagColumn = 4;

std::string decode_key(int32_t type, std::string_view field, std::string_view code,
                       std::string_view flag) {
  return int_to_string(type) + to_upper(field) + to_upper(code) +
         std::string(flag.empty() ? std::string_view("0") : flag);
}

std::string code_of_item(int64_t data, map_control& map) {
  return data < 0 ? std::string() : UnarDecodeCode(map, int32_t(data));
}

}  // namespace

bool LoadParcelUnar(map_control& map, int32_t server_id, int32_t parcel_id) {
  bin_store params = bin_store::init_marked();
  params.put_int(parcel_id);
  params.finish();
  service_reply* replies[std::size(kRequests)] = {};
  bool any = false;
  for (size_t i = 0; i < std::size(kRequests); ++i) {
    replies[i] =
        map.execute_service(kQuery, server_id, kApplication, kRequests[i].service, &params, "");
    any = any || replies[i] != nullptr;
  }
  if (!any) return false;
  for (size_t i = 0; i < std::size(kRequests); ++i)
    if (replies[i])
      map.set_reply_handling(replies[i]->id, kRequests[i].layer, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0;
}

std::u16string UnarDecodeDescription(map_control& map, int32_t type, std::string_view field,
                                     std::string_view code, std::string_view flag,
                                     std::u16string_view def) {
  map_layer* deco = map.find_layer(kUnarDecodeLayer);
  if (deco == nullptr) return std::u16string(def);
  if (deco->seek_key(decode_key(type, field, code, flag)) ||
      deco->seek_key(decode_key(0, field, code, flag)))
    return deco->get_wtext("descrizione");
  return std::u16string(def);
}

std::string UnarDecodeCode(map_control& map, int32_t record_id) {
  map_layer* deco = map.find_layer(kUnarDecodeLayer);
  if (deco == nullptr || !deco->seek(record_id)) return {};
  return deco->get_text("codice");
}

int32_t UnarDecodeList(map_control& map, int32_t type, std::string_view field,
                       std::string_view flag, std::vector<UnarDecodeEntry>& list) {
  map_layer* deco = map.find_layer(kUnarDecodeLayer);
  if (deco == nullptr) return 0;
  const std::string wanted = to_upper(field);
  int32_t added = 0;
  for (deco->first(); !deco->eof(); deco->next()) {
    const int32_t t = deco->get_long_at(kTypeColumn);
    const std::string f = deco->get_text_at(kFlagColumn);
    if ((t != type && t != 0) || to_upper(deco->get_text_at(kFieldColumn)) != wanted ||
        (f != flag && f != "0"))
      continue;
    list.push_back({deco->current_id(), deco->get_text_at(kCodeColumn),
                    deco->get_text_at(kDescriptionColumn)});
    ++added;
  }
  return added;
}

std::string UnarDecodeCodeOfCombo(const platform::ui::ComboBox& combo, map_control& map) {
  const int sel = combo.GetCurSel();
  return sel < 0 ? std::string() : code_of_item(combo.GetItemData(sel), map);
}

std::string UnarDecodeCodeOfListBox(const platform::ui::ListBox& list, map_control& map) {
  const int sel = list.GetCurSel();
  return sel < 0 ? std::string() : code_of_item(list.GetItemData(sel), map);
}

namespace {

template <class Box>
void fill_decode_box(Box& box, map_control& map, int32_t type, std::string_view field,
                std::string_view flag, std::string_view current) {
  box.ResetContent();
  std::vector<UnarDecodeEntry> entries;
  UnarDecodeList(map, type, field, flag, entries);
  int32_t chosen = 0;
  for (const UnarDecodeEntry& e : entries) {
    box.SetItemData(box.AddString(to_wide(e.code + " " + e.description)), e.id);
    if (compare_nocase(e.code, current) == 0) chosen = e.id;
  }
  box.SetCurSel(-1);
  // By data: both kinds of box sort their items.
  for (int i = 0; chosen != 0 && i < box.GetCount(); ++i)
    if (box.GetItemData(i) == chosen) box.SetCurSel(i);
}


}  // namespace

void UnarFillDecodeBox(platform::ui::ComboBox& box, map_control& map, int32_t type,
                       std::string_view field, std::string_view flag, std::string_view current) {
  fill_decode_box(box, map, type, field, flag, current);
}

void UnarFillDecodeBox(platform::ui::ListBox& box, map_control& map, int32_t type,
                       std::string_view field, std::string_view flag, std::string_view current) {
  fill_decode_box(box, map, type, field, flag, current);
}

}  // namespace velmo
