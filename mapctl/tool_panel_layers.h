// Two tool panel kinds that work on the map's layers.
//
// The layer list (kind 1) shows the layers that have a description, one
// row of 18 pixels each from 20 pixels below the top, sorted by
// description. A row has three zones from the left edge, each one icon
// wide (16 pixels when no strip is loaded): visibility, zoom and
// configure; then the row text. A click selects the row (sending
// "layer.sel", 100012, only when the row differs from the one it was last
// sent for), then the visibility zone switches the layer on or off, the zoom
// zone sends "layer.zoom" (100011) and the configure zone "layer.cfg"
// (100013). The right-most 11 pixels widen the list to 350 pixels and back.
// It starts collapsed (auto-collapse on) and grows, when drawn, to fit its
// rows; it never shrinks. Rows are borrowed: a layer leaves the list
// (remove_layer) before it is destroyed.
//
// The point picker (kind 2) has five buttons, pick, edit, del.one, del.all
// and next.layer (100006..100010), and collects numbered points into its
// pick layer (value B): point records whose long field "pid" is one above
// the largest there (compared unsigned). Its status strip shows the pick
// layer's description.
//
// Ownership and threads as in tool_panel.h.
#pragma once

#include <vector>

#include "mapctl/tool_panel.h"

namespace velmo::tarno_ui {

inline constexpr int32_t kNoRow = 999999;
inline constexpr int32_t kLayerRowHeight = 18;

class tool_layers : public basic_tool {
 public:
  explicit tool_layers(const settings_store* text_store);
  void draw(map_painter& p) override;
  int click(int32_t mouse_button, int32_t x, int32_t y) override;
  int panel_width() const override { return wide ? 350 : 150; }
  int panel_height() const override { return 100; }

  // Takes out the last row holding the layer; the marks keep their index.
  virtual void remove_layer(map_layer* layer);
  // Lists a layer that has a description and is not listed yet; sorts.
  virtual void add_layer(map_layer* layer);
  // Lists every layer with a description, without looking for rows
  // already listed.
  virtual void add_layers(const std::vector<map_layer*>& layers_by_name);
  // The row under the recorded pointer (-1: none) and at most one zone.
  virtual int layer_row_at(bool& visibility_zone, bool& zoom_zone, bool& configure_zone) const;

  // The current row when it holds the layer, else the first row holding it
  // (which is then sent "layer.sel" on its next click); false when none.
  bool select_row(map_layer* layer);
  map_layer* current_layer() const;

  bool wide = false;
  int32_t current_row = kNoRow;
  int32_t last_row = kNoRow;
  std::vector<map_layer*> rows;

 private:
  void sort_rows();
  // The width of one zone: the icons' or, without a strip, 16.
  int32_t zone_width() const { return icon_size > 0 ? icon_size : 16; }
};

class tool_ppicker : public icon_strip_tool {
 public:
  explicit tool_ppicker(const settings_store* text_store);

  // A numbered point record at (x, y) in the pick layer; false without a
  // point pick layer.
  bool add_point(double x, double y);
  // Moves the point of that record; an unknown id changes nothing.
  void move_point(int32_t record_id, double x, double y);
  // Deletes the records bearing the largest number.
  void delete_last_point();
  // Empties the pick layer's recordset.
  void clear_points();

 private:
  // The largest "pid" of the pick layer's records, 0 when there are none.
  uint32_t largest_pid() const;
};

}  // namespace velmo::tarno_ui
