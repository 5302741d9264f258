// The exports of libTerrain3d.so, the terrain viewer: 3D terrain windows,
// slope windows and altimetric profile windows, each addressed by a handle.
//
// A handle is the 1-based position of a window in the registry of its kind.
// Closing a window frees it and empties its slot; slots are never reused, so
// handles stay stable until Reset_dll_3D empties every registry and
// numbering starts again at 1. Invalid handles (0 or less, beyond the
// registry, closed) make bool results false, GetTextureLoaded 0, and every
// other call nothing. Texts are zero-terminated UTF-16; bools one byte.
// The library owns every window it creates. All calls on the caller's UI
// thread, which owns the windows; nothing is locked.
#pragma once

#include <cstdint>

#define VELMO_TERRAIN3D_API extern "C" __attribute__((visibility("default")))

VELMO_TERRAIN3D_API int32_t Create3D(const char16_t* title, int32_t x, int32_t y, int32_t width,
                                     int32_t height);
VELMO_TERRAIN3D_API void Close3D(int32_t handle);
VELMO_TERRAIN3D_API int32_t GetWin3D();
VELMO_TERRAIN3D_API bool LoadModel(int32_t handle, const char16_t* path);
VELMO_TERRAIN3D_API bool LoadTexture(int32_t handle, const char16_t* path, int32_t slot);
VELMO_TERRAIN3D_API bool ApplyTexture(int32_t handle, const char16_t* path, int32_t slot);
VELMO_TERRAIN3D_API int32_t GetTextureLoaded(int32_t handle);
VELMO_TERRAIN3D_API bool LoadParcel(int32_t handle, const char16_t* path);
VELMO_TERRAIN3D_API void GotoInitPos(int32_t handle);
VELMO_TERRAIN3D_API void SaveImage(int32_t handle, const char16_t* path);

VELMO_TERRAIN3D_API int32_t OpenWinInclinazioneTerreno(const char16_t* title, int32_t x, int32_t y);
VELMO_TERRAIN3D_API void SetParamsInclinazioneTerreno(int32_t handle, const char16_t* longitude,
                                                      const char16_t* latitude, int32_t altitude,
                                                      int32_t slope, int32_t direction);
VELMO_TERRAIN3D_API void CloseWinInclinazioneTerreno(int32_t handle);
VELMO_TERRAIN3D_API int32_t GetWinInclinazioneTerreno();

VELMO_TERRAIN3D_API int32_t OpenWinProfiloAltimetrico(const char16_t* title, int32_t x, int32_t y);
VELMO_TERRAIN3D_API void SetPuntiProfiloAltimetrico(int32_t handle, int32_t n, const float* x,
                                                    const float* y, const float* z);
VELMO_TERRAIN3D_API void CloseWinProfiloAltimetrico(int32_t handle);
VELMO_TERRAIN3D_API int32_t GetWinProfiloAltimetrico();

VELMO_TERRAIN3D_API void Reset_dll_3D();
