// entitaBase: the common part of every map entity the document files in its
// entity table (parcels, soil, sheets, overlays...). An entity binds a kind,
// a display name, an id, the map layer its features go into, the style of
// its own records and the service that loads them; it loads its features
// into its layer, selects its own records in its instance layer
// (`layer` + "_" + id), zooms to them, and offers the record operations
// (entita_records.cpp). The kind's fixed texts, zoom target and load window
// come from the kinds table (entita_kinds.h); each class's constructor
// copies its row. Narrow texts are Windows-1252.
//
// An entity whose `layer` is missing in the map control loads nothing
// (false, no request) and its layer operations do nothing.
//
// The document owns every entity in its table; a prototype stays its
// maker's. Every service call blocks until its replies are handled. UI
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/service_table.h"
#include "client/entities/entita_hooks.h"
#include "core/extent.h"
#include "mapctl/service_calls.h"

namespace velmo {

class map_control;
struct entita_kind_row;

// Every entity request goes to kMainApplication, its reply captioned with
// the map control's kDefaultWaitCaption.

class entitaBase {
 public:
  // The defaults of the field table with no kind: for test entities only;
  // every class passes its kind.
  entitaBase() = default;
  virtual ~entitaBase() = default;

  int32_t kind = 0;
  std::u16string name = u"N.D.";
  int32_t id = 0;
  int32_t second_id = 0;
  std::u16string description;
  std::string ext_layer;
  std::string layer;
  std::string instance_layer;
  std::string style;
  std::string loader;
  std::string second_loader;
  std::string param;
  int32_t table_key = -1;
  int32_t panel_row = -1;
  // The side panel's callbacks (client/entities/entita_hooks.h); empty
  // unless installed on the document's own copy. The parcel and island
  // loads call after_load once their request is answered, ClearLayer calls
  // on_clear.
  entita_hooks hooks;

  // ---- identity ----
  virtual std::u16string GetName() const { return name; }
  virtual std::u16string GetDescription() const { return description; }
  virtual int32_t GetId() const { return id; }
  virtual std::string GetLayerName() const { return layer; }
  virtual int32_t GetDescriptionId() const { return second_id; }
  virtual int32_t GetKind() const { return kind; }
  // The kind's label in the kinds table ("" for an entity of no kind).
  virtual std::u16string GetTypeLabel() const;

  // ---- loading (entita_base.cpp) ----
  // By id: the records of `layer` whose first column equals `id` are
  // replaced by the server's, and the instance layer selects them.
  virtual bool Load(map_control& map, int32_t server_id);
  // To the instance layer, or to `layer` for the kinds whose table row
  // says so.
  virtual void ZoomTo(map_control& map);
  virtual bool IsLoadedByWindow() const { return false; }

  // ---- record operations (entita_records.cpp) ----
  // Widens `box` by the box of every modified record of `layer`.
  virtual void GetModifiedExtent(map_control& map, extent& box);
  // The next value of the server sequence; 0 on failure.
  virtual int32_t GetSequence(map_control& map, int32_t server_id, std::string_view sequence);
  // Appends `count` values of the sequence to `values`; false on failure.
  virtual bool GetSeqValues(map_control& map, int32_t server_id, std::string_view sequence,
                            int32_t count, std::vector<int32_t>& values);
  // Into `layer` + "_picked": the record under the decimal key (empty
  // field) or every record whose `field` equals `value`.
  virtual void SelectByValue(map_control& map, bool clear, int32_t value, std::string_view field);
  // Widest view (map units, both ways) a window load accepts; 0: the kind
  // is loaded whole.
  virtual int32_t GetMaxLoadWindow() const;
  virtual void SetParam(std::string_view text) { param = text; }
  virtual void IndexLoadedIds(map_control&, bool /*second_set*/) {}
  // The records not wholly inside the edit limit go to `ext_layer`.
  virtual void SeparateOutsideEditLimit(map_control& map);
  // The records of `ext_layer` come back into `layer`.
  virtual void RestoreSeparated(map_control& map);
  virtual void ClearIds() {}
  virtual void AfterWindowLoad(map_control&) {}
  // Empties `layer` (its pick set for a selection layer) and repaints.
  virtual void ClearLayer(map_control& map);
  // The records of `layer` no candidate of the reference layer covers by
  // more than 2% go to `ext_layer` (or are only removed without one).
  virtual void SeparateUncovered(map_control& map, std::string_view reference_layer);
  // Copies kind, name, id, description, second id, instance layer and
  // layer; every other field keeps this object's value.
  virtual entitaBase& CopyFrom(const entitaBase& other);

  // ---- not virtual ----
  // Stores the keys; "overlayFromId" (any case) becomes "overlay" + id;
  // the instance layer becomes `layer` + "_" + id.
  void SetKeys(std::u16string_view new_name, std::u16string_view new_description, int32_t new_id,
               int32_t new_second_id);
  // The view's width and height are each at most GetMaxLoadWindow.
  bool FitsLoadWindow(map_control& map);
  // The view's corners (top-left x, y, bottom-right x, y), or the saved
  // edit window ordered like the view when editing is limited to it.
  extent GetViewCorners(map_control& map);

 protected:
  // Defaults of the field table, then the kind's row of the kinds table.
  explicit entitaBase(int32_t class_kind);
  // The kinds-table row of the class (kept through CopyFrom); null for an
  // entity of no kind.
  const entita_kind_row* kind_row() const { return row_; }

 private:
  const entita_kind_row* row_ = nullptr;
};

}  // namespace velmo
