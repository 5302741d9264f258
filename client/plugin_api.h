/* The contract between the main program and its plug-ins.
 *
 * A plug-in is a shared object ("*.so") in the program's "plugins" folder or
 * one of its sub-folders. It exports, with C linkage:
 *
 *   int32_t isThisTolmviewPlugin(void);
 *       the number of functions it offers (0 or less: none);
 *   void getPluginFunctions(int32_t index, const char** text);
 *   void getPluginFunctionsDescriptions(int32_t index, const char** text);
 *   void getPluginConnection(int32_t index, const char** text);
 *       for each function index from 0: its exported entry name, its menu
 *       text and the name of the server connection it needs. The texts stay
 *       the plug-in's; the program copies them at once and never frees them;
 *   void <entry name>(tolmview_plugin_record* record);
 *       the function itself.
 *
 * Texts are Windows-1252 and end with a 0 byte. The record's texts belong
 * to the program and are valid only during the call; the map control is the
 * program's, for the call's duration, on the program's one UI thread.
 */
#ifndef VELMO_CLIENT_PLUGIN_API_H
#define VELMO_CLIENT_PLUGIN_API_H

#include <stdint.h>

/* Marks the exports of a plug-in built with hidden visibility. */
#define TOLMVIEW_PLUGIN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
namespace velmo {
class map_control;
}
typedef velmo::map_control tolmview_map_control;
extern "C" {
#else
typedef struct tolmview_map_control tolmview_map_control;
#endif

/* The fields in this order are the contract. */
typedef struct tolmview_plugin_record {
  const char* library_path;    /* folder and file name of the library */
  const char* entry_name;      /* the exported name of the function */
  const char* description;     /* the menu text */
  const char* connection_name; /* the server connection the function needs */
  int32_t session_number;      /* the main server session of the program */
  int32_t command_id;          /* the menu command that runs the function */
  tolmview_map_control* map;   /* the program's map control */
} tolmview_plugin_record;

typedef int32_t (*tolmview_plugin_count_fn)(void);
typedef void (*tolmview_plugin_text_fn)(int32_t index, const char** text);
typedef void (*tolmview_plugin_function_fn)(tolmview_plugin_record* record);

#ifdef __cplusplus
}
#endif

#endif
