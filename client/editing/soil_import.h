// The editing tool window's imports into the soil and overlay layers:
// menu 193 "Importa" of the soil tab (button 32850 "Importa poligono") and
// menu 196 "Importa" of the overlay tab (button 32883). Each item copies the
// selected records of a source layer into the temporary layer "tmp_graf_s",
// fits them to what is there and adds what is left, more than 2 m² in all,
// to the target, where the new polygons become the selection.
//
// Into the soil ("tolmsuolo"): optionally grown by a buffer (centimetres,
// divided by 100), overlaps resolved, divided by the parcels of "tolmpart"
// (each piece takes its parcel's "id_particella"; what lies outside every
// parcel goes), then either the import loses what the soil covers or, with
// cut, the soil loses what the import covers (even when nothing is added
// afterwards). The soil view's modifications are decomposed after an
// addition, and every soil polygon without "prog_poligono" gets the next
// free number. "Buffer Suolo" asks the width (CBufferVal); "Buffer Vigneto
// Art. 75" grows the selected soil polygons by half the row spacing of
// the first one's tree unit (service unar_sesto_particella, the last row
// counted, at most 600 cm).
//
// Into the current overlay: the import loses what the overlay covers; no
// division, offset or numbering.
//
// A missing source layer stops an import silently; a target that cannot be
// loaded is told by the document's layer check. Borrows the document;
// message boxes and the dialog are owned by `owner`. UI thread only; the
// service call blocks it until the reply is handled.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class CTolmviewV2Doc;

// The items of both menus.
struct import_row {
  int32_t id;
  int32_t menu;  // 193 soil, 196 overlay
  const char16_t* caption;
  const char* source;
  bool cut;
  int32_t buffer_cm;  // -1: asked (33020), -2: from the server (33022)
};
std::span<const import_row> ImportRows();

inline constexpr int32_t IDR_MENU_IMPORT_SUOLO = 193;
inline constexpr int32_t IDR_MENU_IMPORT_OVERLAY = 196;
inline constexpr int32_t ID_IMPORT_POLIGONO = 32850;
inline constexpr int32_t ID_IMPORT_OVERLAY = 32883;

class soil_import {
 public:
  // `update_selection_info` stands for the tool window's read-out refresh;
  // it may be empty.
  soil_import(CTolmviewV2Doc& doc, platform::ui::Wnd* owner,
              std::function<void()> update_selection_info = {});

  void ImportIntoSuolo(std::string_view source, bool cut_existing, int32_t buffer_cm);
  void ImportIntoCurrentLayer(std::string_view source);

  // The menu items (ids 32851 ... 33022 and 32885 ... 32889).
  void OnImportSuoloFromIsola();
  void OnImportSuoloFromParticelle();
  void OnImportSuoloFromAreaLav();
  void OnImportSuoloFromSuoloCont();
  void OnImportSuoloFromGpsCutImported();
  void OnImportSuoloFromGpsCutExisting();
  void OnBufferSuolo();
  void OnBufferVigneto();
  void OnImportOverlayFromIsola();
  void OnImportOverlayFromParticelle();
  void OnImportOverlayFromAreaLav();
  void OnImportOverlayFromSuolo();
  // The handler of a menu item by its id; false for an id of neither menu.
  bool RunImportCommand(int32_t id);

 private:
  void refresh();

  CTolmviewV2Doc& doc_;
  platform::ui::Wnd* owner_;
  std::function<void()> update_selection_info_;
};

}  // namespace velmo
