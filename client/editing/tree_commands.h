// The Piante tab's commands on the plant layer "tolmpiante" (one multipoint
// record per tree group) and the footprint of a group as soil:
//
// - RicavaPianteDaOrtofoto (32911): the orthophoto "0ortofoto" under the
//   selected parcels' box grown by 5 m is copied into the working raster
//   "segm" at one cell a metre, the map control's tree counter finds the
//   crowns, and those inside the selected parcels become one new tree group
//   without attribute values, the only selected group. A box of more than
//   kMaxSearchCells cells is refused with a message: parcels far apart would
//   otherwise ask for an unbounded raster.
// - DrawPuntinaturaPiante (32912): point entry with purpose kPendingTrees;
//   the tree selection is emptied, so the first click adds a tree, and the
//   tool window is hidden until the view ends the entry.
// - SuoloDaPiante (32947): the footprint of exactly one selected group
//   (olive-grove library, the variety's parameters of "tolmcods_piante" or
//   10, 100, 100, 20) imported into the soil as menu 193 imports; the tree
//   selection is emptied. Without the library's two entry points a message
//   and nothing else.
// - DeletePianteInPolygon (32965): polygon drawing on "cancella_piante";
//   the view's right click deletes the selected groups' trees inside it.
//
// Message boxes belong to `owner`. Borrow the document; UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class CTolmviewV2Doc;

// The tree counter's parameters, as the map control reads them.
inline constexpr std::string_view kTreeCounting =
    "type:olicount;th_min:0;th_max:80;size_min:3;size_max:8;ratio_min:0.5;ratio_max:1;"
    "surf_ratio_min:0.4;surf_ratio_max:0.8;search:4";
// The largest working raster of the search, in cells.
inline constexpr int64_t kMaxSearchCells = 25000000;

// "ext_x1:X1;ext_y1:Y1;ext_x2:X2;ext_y2:Y2;pixel_value:1", each number as a
// default stream writes a double (six significant digits, "C" locale).
std::string pixel_copy_text(double x1, double y1, double x2, double y2);
// The cells of the raster the text asks for, from the numbers as written.
int64_t search_window_cells(double x1, double y1, double x2, double y2);

void RicavaPianteDaOrtofoto(CTolmviewV2Doc& doc, platform::ui::Wnd* owner);
void DrawPuntinaturaPiante(CTolmviewV2Doc& doc);
// `update_selection_info` refreshes the tool window's read-out (may be
// empty).
void SuoloDaPiante(CTolmviewV2Doc& doc, platform::ui::Wnd* owner,
                   std::function<void()> update_selection_info);
void DeletePianteInPolygon(CTolmviewV2Doc& doc);

}  // namespace velmo
