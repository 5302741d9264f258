// "Info superficie 3D": the terrain under the map window in a 3D window of
// the terrain viewer. The GIS server's triangles of the window's rectangle
// go to "terrain.tri", two pictures of the map window (the orthophoto
// alone, then the normal display) to "texture1.jpg" and "texture2.jpg",
// the first picked parcel's outline to "particella.pts", all in the
// program's data folder; a new 3D window gets them. The four files are
// deleted first, so a run that stops early leaves none of an earlier run.
// Numbers are written with three decimals in the "C" locale.
//
// The viewer is reached through Terrain3dImports(), a table bound to
// libTerrain3d.so when the program starts; a test may put its own
// functions there. Paths cross as UTF-16. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

class CTolmviewV2Doc;

// The terrain viewer's functions the program imports.
struct terrain3d_imports {
  std::function<int32_t(const char16_t* title, int32_t x, int32_t y, int32_t width, int32_t height)>
      Create3D;
  std::function<bool(int32_t handle, const char16_t* path)> LoadModel;
  std::function<bool(int32_t handle, const char16_t* path, int32_t slot)> LoadTexture;
  std::function<bool(int32_t handle, const char16_t* path, int32_t slot)> ApplyTexture;
  std::function<bool(int32_t handle, const char16_t* path)> LoadParcel;
  std::function<void()> Reset_dll_3D;
};

// The program's table, bound to the linked library's exports at start-up.
terrain3d_imports& Terrain3dImports();
// A table of the linked library's exports.
terrain3d_imports LinkedTerrain3d();

inline constexpr const char* kTerrainModelFile = "terrain.tri";
inline constexpr const char* kTerrainTexture1File = "texture1.jpg";
inline constexpr const char* kTerrainTexture2File = "texture2.jpg";
inline constexpr const char* kTerrainParcelFile = "particella.pts";
inline constexpr const char* kTerrainService = "get_3d_terrain";
inline constexpr const char16_t* kTerrainWindowTitle = u"Visualizzazione tridimensionale";

// The command over the document's map, its map view and host, with the
// files in `folder` (Windows-1252, with its final separator).
void InfoSuperficie3D(CTolmviewV2Doc& doc, const std::string& folder);

}  // namespace velmo
