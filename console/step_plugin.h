/* The contract between the data console and its step plug-ins.
 *
 * A step plug-in is a shared object in the console's program folder, named
 * by the file of a client of the command catalogue ("tvlt_scarica.dll" is
 * "tvlt_scarica.so"). It exports, with C linkage, STEP_PLUGIN_EXPORT:
 *
 *   void*   init(const console_context* context, step_host_callback host);
 *               the plug-in's handle, 0 when it cannot start;
 *   void    close(void* handle);          ends it; the handle dies
 *   int32_t version(void* handle, int32_t a, int32_t b);   never called
 *   int32_t function_id(void* handle, const char* function, int32_t length);
 *   int32_t steps(void* handle, int32_t fid);
 *   int32_t prepare(void* handle, int32_t fid, int32_t step);
 *   int32_t dostep(void* handle, int32_t fid, int32_t step);
 *   int32_t status(void* handle, int32_t fid, int32_t step);
 *               0: the step is done and the console moves on; else it stays.
 *
 * A library lacking any of them but version is never started. The console
 * calls, on its one UI thread: init; function_id with the command's
 * function; when the step dialog opens prepare(fid, 0), then steps(fid);
 * on each "Vai avanti" dostep(fid, s) and status(fid, s), and after status
 * 0 prepare(fid, s + 1); close when the dialog has ended; then it frees
 * the library.
 *
 * The host services, got from the callback by number (null for others):
 *   1 clear area  void    (void* dialog, int32_t area)
 *   2 write area  void    (void* dialog, int32_t area, const char16_t* text,
 *                          int32_t number)  number: areas 6 and 7 only
 *   3 add choice  int32_t (void* dialog, int32_t code,
 *                          const char16_t* description, int32_t length,
 *                          const char16_t* code_text, int32_t length)
 *                          non-zero when the row was added; lengths unused
 *   4 read area   void    (void* dialog, int32_t area, char16_t* buffer,
 *                          int32_t size)   at most size - 1 characters, 0
 * The dialog argument is the context's step_dialog, read at each call: it
 * is set only after function_id, so no service may be called from init or
 * function_id. Areas: 0 message, 1 result, 2 user input, 3 folder, 4 file,
 * 5 log file, 6 progress total, 7 progress done, 8 to 10 the choice list
 * (writing "" empties it; reading gives 8 the selected row's code in
 * decimal, 9 its first column, 10 its second).
 *
 * Texts are NUL-terminated: narrow ones Windows-1252, wide ones UTF-16.
 * Everything the context points to is the console's and stays valid and
 * unchanged from init to close; the plug-in only reads it.
 */
#ifndef VELMO_CONSOLE_STEP_PLUGIN_H
#define VELMO_CONSOLE_STEP_PLUGIN_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

/* Marks the exports of a plug-in built with hidden visibility. */
#define STEP_PLUGIN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* One command of the group chosen in the console, as the plug-in sees it. */
typedef struct step_command {
  const char* function;
  int32_t fid;
  const char* const* step_names; /* step_count texts, catalogue order */
  int32_t step_count;
} step_command;

typedef void (*step_host_service)(void);
typedef step_host_service (*step_host_callback)(int32_t number);
typedef void (*step_clear_area_fn)(void* dialog, int32_t area);
typedef void (*step_write_area_fn)(void* dialog, int32_t area, const char16_t* text,
                                   int32_t number);
typedef int32_t (*step_add_choice_fn)(void* dialog, int32_t code, const char16_t* description,
                                      int32_t description_length, const char16_t* code_text,
                                      int32_t code_text_length);
typedef void (*step_read_area_fn)(void* dialog, int32_t area, char16_t* buffer, int32_t size);

struct console_context;
typedef void* (*step_init_fn)(const struct console_context* context, step_host_callback host);
typedef void (*step_close_fn)(void* handle);
typedef int32_t (*step_version_fn)(void* handle, int32_t a, int32_t b);
typedef int32_t (*step_function_id_fn)(void* handle, const char* function, int32_t length);
typedef int32_t (*step_steps_fn)(void* handle, int32_t fid);
typedef int32_t (*step_step_fn)(void* handle, int32_t fid, int32_t step);

/* The console's run, in this order. */
typedef struct console_context {
  const char* server; /* the logged-in server's address */
  int32_t port;
  const char* application;
  const char* connection; /* chosen at login */
  const char* user;
  const char* password;
  const char* function;         /* of the command being run */
  int32_t fid;                  /* what function_id answered for it */
  int32_t session_id;           /* the console's own session; 0 for none */
  const char* tag;              /* "gis" */
  const char16_t* caption;      /* the command's description */
  void* plugin;                 /* the handle init gave */
  void* step_dialog;            /* the first argument of every host service */
  const step_command* commands; /* of the chosen group, in its order */
  int32_t command_count;
  void* module; /* the loaded library, opaque */
  step_init_fn init;
  step_close_fn close;
  step_version_fn version;
  step_function_id_fn function_id;
  step_steps_fn steps;
  step_step_fn prepare;
  step_step_fn dostep;
  step_step_fn status;
} console_context;

#ifdef __cplusplus
}
#endif

#endif
