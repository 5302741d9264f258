// map_control: the engine behind every map. It has no window: a host
// forwards its events to it and the control answers through its table of
// host callbacks (mapctl/host_callbacks.h). It holds the named layers and
// the column definitions their recordsets use, the server sessions and
// registered clients, the interaction mode and its stack, the view extent,
// the control options (mapctl/control_options.h) and the message table of
// fixed texts.
//
// The control's operations are defined by part of the control, one file
// each: the object and its message table (map_control.cpp), callbacks
// (control_callbacks.cpp), layers and their registry
// (layer_registry.cpp), layer environment (layer_env.cpp), options
// (control_options.cpp), servers, clients and server status
// (control_servers.cpp), the spatial and table commands (spatial_ops.cpp,
// table_ops.cpp), service calls, reply handling and archive commands
// (service_calls.cpp, reply_handling.cpp, archive_commands.cpp; contract in
// service_calls.h). Beside it: the layer object (map_layer.h), entry
// texts (entry_text.h), captions (captions.h), client entries
// (client_entry.h) and the store filler (store_filler.h).
//
// Layer names are kept in ascending byte order (the draw order). Look-up
// (find_layer): an empty name is the current layer, a name equal to the
// current layer's ignoring case is the current layer, any other name is
// matched exactly.
//
// Ownership: the control owns every layer, every data layer's recordset,
// every pick set, the column definitions (shared with the recordsets made
// from them, so a removed definition stays valid for them), the server
// sessions, the client entries and the pipe manager. current_layer,
// pick_context and the layers of the mode records are borrowed from the
// layers; removing a layer clears every such reference. Destruction frees,
// in order: the pipe manager; the recordsets of the data layers; the pick
// sets; the layers; the column definitions; the replies; the server
// sessions (each shut down); the client entries. Return stores are
// borrowed from the caller. It fires no callback of the host.
// Thread-safety: none; every operation runs on the host's user-interface
// thread, and callbacks run synchronously inside them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "core/settings_store.h"
#include "mapctl/control_options.h"
#include "mapctl/georef_transform.h"
#include "mapctl/host_callbacks.h"
#include "mapctl/layer_style.h"
#include "mapctl/layer_theme.h"
#include "mapctl/map_layer.h"
#include "mapctl/mouse_actions.h"
#include "mapctl/olive_footprints.h"
#include "mapctl/outlined_labels.h"
#include "mapctl/record_queries.h"
#include "mapctl/service_calls.h"
#include "mapctl/tool_panel_container.h"
#include "mapctl/tool_panel_icons.h"
#include "mapctl/view_transform.h"
#include "mapctl/work_raster.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_attributes.h"
#include "server/server_error.h"

namespace platform::gfx {
class Graphics;
}

namespace velmo {

class bin_store;
class map_painter;
class pipe_manager;
class record_filter;
class record_schema;
class server_connection;
class server_session;
struct connection_settings;
struct client_entry;
struct service_descriptor;
struct service_reply;
namespace tarno_ui {
class tool_layers;
class tool_ppicker;
class tool_progress;
}  // namespace tarno_ui

// An interaction mode with its argument, the layer it works on and the
// mode message that was shown when it was entered.
struct mode_record {
  int32_t mode = 0;
  int32_t argument = 0;
  map_layer* layer = nullptr;
  std::u16string text;
};

// Kinds of connection failure for connection_error_text.
enum class connection_failure : int32_t { login = 0, open = 1 };

class map_control {
 public:
  // A layer with the recordset or pick set the control keeps for it.
  struct layer_slot {
    std::unique_ptr<velmo::recordset> records;  // data layers
    std::unique_ptr<velmo::pick_set> picks;     // selection layers
    std::unique_ptr<map_layer> layer;
  };
  using layer_table = std::map<std::string, layer_slot, std::less<>>;
  using schema_table = std::map<std::string, std::shared_ptr<record_schema>, std::less<>>;

  map_control();
  ~map_control();
  map_control(const map_control&) = delete;
  map_control& operator=(const map_control&) = delete;

  // ---- host callbacks (control_callbacks.cpp) ----
  void set_invalidate_callback(callback_slot<>::function fn, void* user);
  void set_repaint_now_callback(callback_slot<>::function fn, void* user);
  void set_window_selected_callback(callback_slot<double, double, double, double>::function fn,
                                    void* user);
  void set_right_click_callback(callback_slot<std::string, int32_t>::function fn, void* user);
  void set_object_picked_callback(callback_slot<std::string>::function fn, void* user);
  void set_point_entered_callback(callback_slot<int32_t, double, double>::function fn, void* user);
  void set_segment_drawn_callback(callback_slot<double, double, double, double>::function fn,
                                  void* user);
  void invalidate() const;
  void repaint_now() const;
  void fire_window_selected(double x1, double y1, double x2, double y2) const;
  void fire_right_click(const std::string& layer_name, int32_t record_id) const;
  void fire_object_picked(const std::string& layer_name) const;
  void fire_point_entered(int32_t code, double x, double y) const;
  void fire_segment_drawn(double x1, double y1, double x2, double y2) const;
  void fire_records_selected(map_layer* layer, int32_t last_id) const;
  void fire_env_changed(map_layer* layer) const;
  void fire_layer_config(map_layer* layer) const;
  // The change callback the control installs in its recordsets, pick sets
  // and layers (user data = the control): marks the map dirty, nothing
  // more.
  static void on_layer_changed(void* control);
  // The tool panels' repaint request (user data = the control): slot 1.
  static void tool_repaint_now(void* control);

  // ---- layers (layer_registry.cpp) ----
  map_layer* find_layer(std::string_view name) const;
  // The named layer becomes current; an absent name leaves no current
  // layer (false).
  bool select_layer(std::string_view name);
  // Makes the data layer and its "_picked" selection layer, or only selects
  // the layer when one answers to the name; the layer, now current. A
  // layer named "svc:..." or of kind none is made not pickable through
  // set_env("is_not:pickable"), which tells slot 9. A non-empty source
  // binds its recordset (bind_layer_recordset). The recordset's change
  // callback is on_layer_changed.
  map_layer* add_layer(std::string_view name, geometry_kind kind, std::string_view source = {});
  // A selection layer of that name over the data layer's recordset (made
  // when missing), emptied and made current; null when the data layer does
  // not exist or a data layer has the name.
  map_layer* add_selection_layer(std::string_view selection_name, std::string_view data_name);
  // Deletes a selection layer (exact name) and its pick set; marks the map
  // dirty in every case.
  void remove_selection_layer(std::string_view name);
  // Deletes a data layer (exact name) with its recordset and every
  // selection layer over it. A selection layer's name or an absent name
  // only marks the map dirty.
  void remove_layer(std::string_view name);
  // Empties layers, keeping them: "*" every layer holding something, "*S"
  // / "*L" (any case) only selection / data layers; otherwise names
  // separated by ";" or ",", each emptied when it exists. Fires slot 0.
  void clear_layers(std::string_view selector);
  // Selects the layer, empties it when asked, moves its loop to the first
  // record when asked and applies the environment text; false (nothing
  // done) when the layer does not exist.
  bool prepare_layer(std::string_view name, bool clear, bool go_first, std::string_view env_text);
  const layer_table& layers() const { return layers_; }

  // ---- column definitions (layer_registry.cpp) ----
  // The definition of that name, made from the column specification when there is
  // none (a definition already made is returned unchanged).
  record_schema* create_recordset(std::string_view name, std::string_view column_spec);
  // Forgets the definition; recordsets made from it keep it.
  void remove_recordset(std::string_view name);
  record_schema* find_recordset(std::string_view name) const;
  const schema_table& recordset_definitions() const { return recordset_defs_; }
  // Selects the layer and, for a data layer, gives its recordset the
  // definition the source resolves to; that definition, or null.
  record_schema* bind_layer_recordset(std::string_view source, std::string_view layer_name);
  // A registered definition of that name, else for "svc:TAG:SOURCE" the
  // server's description of the source on the connection tagged TAG,
  // registered under the full name; null when neither exists.
  record_schema* attach_source(std::string_view source);
  // The layer "svc:" + connection tag + ":" + service name, with the
  // service's columns and its recordset bound to the service's reply
  // columns; null for a service without a connection.
  map_layer* add_service_layer(geometry_kind kind, const service_descriptor& service);
  // The layer holding the replies of the request's service on its
  // connection, or null.
  map_layer* find_service_layer(const service_reply& request) const;

  // ---- layer environment (layer_env.cpp) ----
  // Applies an environment text to the layer (mapctl/layer_env.h); for
  // "tarnoenv" (any case) the text goes to set_options instead.
  void set_env(std::string_view layer_name, std::string_view text);
  // One environment value as narrow text; "null" when absent.
  std::string get_env(std::string_view layer_name, std::string_view key) const;
  std::u16string get_layer_env(std::string_view layer_name, std::string_view key) const;

  // ---- options (control_options.cpp) ----
  void set_options(std::string_view text);
  std::u16string option_text(std::string_view name) const;
  std::string get_option(std::string_view name) const;

  // ---- servers and clients (control_servers.cpp) ----
  // A new, unopened session numbered one above the highest server number
  // (1 for the first), with the entry number one above the highest (0 for
  // the first).
  server_session* add_server(std::string_view address, int32_t port, std::string_view resource);
  // Shuts the session down and deletes it.
  void remove_server(int32_t server_id);
  server_session* find_server_id(int32_t server_id) const;
  // The first session, in number order, named so (ignoring case).
  server_session* find_server(std::string_view name) const;
  // The first connection with that tag, visiting sessions in number order.
  server_connection* find_connection(std::string_view tag) const;
  int32_t register_client(int32_t server_number, std::string_view application,
                          std::string_view options, std::string_view extra);
  client_entry* find_client(int32_t number) const;
  std::u16string connection_error_text(connection_failure kind, int32_t code) const;
  std::string connection_error_message(connection_failure kind, int32_t code) const;
  // "compatible_server", "open_server_error" (any case) and
  // "connection_exists:APP" (lower case; blanks around APP ignored): "y",
  // "n" or a number; "" for an unknown server or query.
  std::string server_status(int32_t server_id, std::string_view query) const;

  // ---- layer commands (spatial_ops.cpp, table_ops.cpp) ----
  // The spatial set operations between two layers (mapctl/spatial_ops.h).
  void spatial_operation(std::string_view source_name, std::string_view dest_name,
                         std::string_view command);
  // The table operations over up to three layers (mapctl/table_ops.h).
  void table_operation(std::string_view first_name, std::string_view second_name,
                       std::string_view third_name, std::string_view operation,
                       std::string_view parameters);

  // ---- styles, filters, themes and layer files ----
  // Styles, filters and themes are kept by exact name in byte order and
  // never removed while the control lives, so layers and theme rules refer
  // to them directly; redefining one changes it in place
  // (control_styles.cpp). Definition files hold "filter:", "style:" and
  // "theme:" blocks of two lines, a header naming the item and its text
  // (definition_texts.cpp); layer files are in mapctl/layer_file.h
  // (control_layer_files.cpp).
  using style_table = std::map<std::string, std::unique_ptr<layer_style>, std::less<>>;
  using filter_table = std::map<std::string, std::unique_ptr<record_filter>, std::less<>>;
  using theme_table = std::map<std::string, std::unique_ptr<layer_theme>, std::less<>>;
  // Creates the style with the defaults when absent, then applies the text
  // (only the keys it names change). Values the text gives that cannot be
  // read (mapctl/layer_style.h) are read as the text says all the same,
  // and shown in one warning box naming the style and its keys.
  void define_style(std::string_view name, std::string_view text);
  layer_style* find_style(std::string_view name) const;
  // Creates the filter when absent, then compiles the text into it.
  void define_filter(std::string_view name, std::string_view text);
  record_filter* find_filter(std::string_view name) const;
  // Before the filter is evaluated on the layer's records: a term that
  // compares a field the recordset has no column of (it then reads an
  // empty text, so it selects nothing, or everything with "!=") is shown
  // in a warning box naming the filter, the field and the layer, once per
  // definition of the filter. Apply, themes and polygon commands call it.
  void check_filter_fields(const record_filter& filter, const map_layer& layer);
  // A warning box of the control's own about a definition, captioned from
  // the request options ("Tarno V.2" when they name none).
  void show_definition_warning(const std::string& text);
  // The selection layer's selection becomes exactly the records of its
  // data layer that the filter keeps; true when it picked any. False for
  // a missing layer or filter, and for a data layer (it has no selection).
  bool apply_filter(std::string_view layer_name, std::string_view filter_name);
  // Creates the theme, or empties the rules of the existing one.
  void define_theme(std::string_view name);
  layer_theme* find_theme(std::string_view name) const;
  // Appends the rule; false (nothing added) when the theme or the filter
  // does not exist. A style name no style bears gives a rule without style.
  bool add_theme_rule(std::string_view theme_name, std::string_view filter_name,
                      std::string_view style_name);
  // False when the theme does not exist; else selects the layer (it
  // becomes current) and, when found, binds the theme to it.
  bool set_layer_theme(std::string_view theme_name, std::string_view layer_name);
  // Selects the layer and, when found, takes its theme off.
  void clear_layer_theme(std::string_view layer_name);
  // Binds the style (an empty name or "nothing", any case: no style) to the
  // layer (find_layer: an empty name is the current layer) and installs
  // on_layer_changed as the change callback of the layer and of its
  // recordset or pick set. False, nothing changed, for a style name no
  // style bears or a missing layer.
  bool set_layer_style(std::string_view style_name, std::string_view layer_name);
  // Role "raster_full_path" (any case): the column (-1 when absent) becomes
  // the recordset's raster path column. False when the layer or its schema
  // does not exist; other roles change nothing.
  bool set_column_role(std::string_view layer_name, std::string_view column_name,
                       std::string_view role);
  // The id of the current layer's current record; 0 without one.
  int32_t current_record_id() const;
  // Block readers: define every complete block of their kind; false when
  // the file cannot be read. Themes need their filters and styles first.
  bool read_style_text(const std::string& path);
  bool read_filter_text(const std::string& path);
  bool read_theme_text(const std::string& path);
  // Block writers, in name order; the file is replaced (through a
  // temporary file beside it) or, with append, extended. False when it
  // cannot be written.
  bool write_style_text(const std::string& path, bool append);
  bool write_filter_text(const std::string& path, bool append);
  bool write_theme_text(const std::string& path, bool append);
  // The blocks of every filter, then style, then theme: the text of a
  // definition file, its lines ended by line feeds (the file ends them
  // with carriage return and line feed, mapctl/layer_file.h with_crlf).
  std::string definition_text() const;
  // "tarnoenv" (any case): the definition file. Else the layer as a binary
  // layer file (mapctl/layer_file.h); options SHAPE_FILE (a shapefile) and
  // APPEND (which replaces the file all the same). False for a missing
  // layer or a file that cannot be written.
  bool save_layer_file(std::string_view layer_name, const std::string& path,
                       std::string_view options);
  // "tarnoenv": reads filters, styles, then themes. Else empties the layer
  // and loads the binary layer file, or with SHAPE_FILE or SHP the
  // shapefile, into it; false for a missing layer or an unreadable,
  // truncated or foreign file.
  bool load_layer_file(std::string_view layer_name, const std::string& path,
                       std::string_view options);
  // Adds the shapes (polygon, point or multipoint files) and attributes of
  // the shapefile to the layer, converted to the layer's kind; line and
  // table layers load nothing. Attributes go to the columns of the same
  // name, or by position without match_by_name. rewind_rings first turns
  // each shape's rings to the shapefile orientation.
  void load_shapefile(const std::string& path, std::string_view layer_name, bool match_by_name,
                      bool rewind_rings);
  // ---- shapefiles (shapefile_export.cpp, mapctl/shapefile_export.h) ----
  // Writes the layer as a shapefile named like the path (.shp, .shx, .dbf
  // and .cpg), in id order, only the picked records of a selection layer,
  // with slot 6 told the total and each record written; the layer's
  // polygons are left oriented and without repeated closing points. The
  // files replace the old ones only when all are written: false, the old
  // files as they were, for a missing layer, a line or geometry-less layer
  // or a file that cannot be written.
  bool export_shapefile(std::string_view layer_name, const std::string& path);
  // The geometry kind of the .shp at the path, as a code; 4 (none) when no
  // file is there, it cannot be read or its type is not one of the kinds.
  int32_t check_shapefile(const std::string& path) const;
  // The column specification of the .dbf named like the path; "" when it
  // cannot be read.
  std::string dbf_column_spec(const std::string& path) const;
  // False when the .dbf named like the path opens and a field name is empty
  // or holds anything but ASCII letters, digits and "_" (such a name cannot
  // stand in a column specification); true otherwise.
  bool dbf_names_plain(const std::string& path) const;
  // The first such field: its index (from 0), its name as read into `name`;
  // -1 when every name is plain or the .dbf does not open.
  int32_t dbf_odd_field(const std::string& path, std::string& name) const;

  // ---- georeferencing (control_transforms.cpp, mapctl/georef_transform.h) ----
  // The named control-point transforms the control owns, for the layer
  // command "transform"; find_transform is an exact look-up (null when
  // absent).
  georef_transform* find_transform(std::string_view name) const;
  std::map<std::string, std::unique_ptr<georef_transform>, std::less<>> transforms;

  const style_table& styles() const { return styles_; }
  const filter_table& filters() const { return filters_; }
  const theme_table& themes() const { return themes_; }

  // ---- polygon editing commands (polygon_command.cpp, tree_footprint.cpp) ----
  // Runs the polygon command text on the layer (mapctl/polygon_command.h).
  void polygon_command(std::string_view layer_name, std::string_view text);
  // The trees of the source (the points of a point layer's loop, the
  // vertices of a multipoint or line layer's current record) become one
  // footprint record of the destination; nothing for other sources, without
  // trees or while the library is not bound (mapctl/tree_footprint.h).
  void tree_footprint(map_layer& source, map_layer& destination);
  // The pick sets of every selection layer over the recordset.
  std::vector<velmo::pick_set*> pick_sets_over(const velmo::recordset& rs) const;
  olive_grove_binding olive_grove;  // bound by the first "oliarea"
  std::string library_folder;       // "oliarea" loads from here; empty: the program folder

  // ---- interaction: selection by window, mouse and keys, snapping, vertex
  // edit and drawn figures (window_select.cpp, mouse_actions.cpp,
  // snap_search.cpp, vertex_edit.cpp, drawn_figure.cpp; per-mode contract in
  // mapctl/mouse_actions.h, modes and the end step in mapctl/control_mode.h) ----
  // Adds, removes or toggles in the current layer's "_picked" selection the
  // records a point (a, b) or, with "wnd", a window (a, b)-(c, d)
  // designates; mode words "bbox", "add", "rem", "wnd", "inv", "reset",
  // "internal", "external" separated by ";", "+", tab or line ends, any
  // case. The number of records acted on; 0, nothing changed, without a
  // current data layer, its selection layer or when it is not pickable.
  uint32_t select_in_window(std::string_view mode_text, double a, double b, double c, double d);
  // Entry points of the host's events (mouse_actions.cpp). Each returns
  // whether the map must be repainted (button handlers: whether the event
  // was handled).
  bool mouse_move(double x, double y, const pointer_keys& keys);
  bool left_button_down();
  bool left_button_up(uint32_t& flags);
  bool right_button_up(int32_t& result, int32_t& record_id, map_layer*& layer);
  bool key_down(int32_t key);
  // Hover snapping at the mouse point; Alt held turns it off.
  void snap_search(bool alt_down);
  // Fills snap_hits from the mode layer around the mouse point.
  void vertex_search(bool all_vertices);
  // Moves the hits' vertices (or inserts a vertex on an edge hit) to the
  // mouse point, cutting moved polygons back to their neighbours; the
  // number of hits applied.
  int32_t apply_vertex_edit();
  // The snap tolerance in map units (snap_range, pixels unless
  // snap_coords_map).
  double snap_tolerance() const;
  // Whether the last drawn segment (closing: every segment of the closed
  // figure) crosses an earlier one; false with 3 points or fewer.
  bool drawn_figure_crosses(bool closing);
  // Undo of the last click; the points left.
  int32_t remove_last_drawn_point();
  // Whether the mode layer refuses drawing now (edit lock, or a scale above
  // its edit_scale_max).
  bool drawing_refused();
  // The figure becomes a record of the mode layer (id last id + 1, written
  // out with the layer; id 0 when nothing was stored); drawn_points is
  // emptied in every case. Polygons follow the layer's
  // drawing_polygon_cut; the buffer is the current layer's
  // line_buffer_size wide on each side. A mode layer of another geometry
  // kind stores nothing.
  void create_line_from_points(int32_t& record_id, map_layer*& layer);
  void create_polygon_from_points(int32_t& record_id, map_layer*& layer);
  void create_buffer_polygon(int32_t& record_id, map_layer*& layer);
  // Splits the mode layer's polygons along the drawn line.
  void cut_along_line(map_layer*& layer);
  std::vector<snap_candidate> snap_hits;
  std::vector<int32_t> vertex_edit_ids;
  geo_point mouse_pixel;  // the last mouse position in window pixels
  bool panning = false;
  geo_point pan_anchor;
  // Keypad plus and minus change the line buffer, "A" and "Z" zoom; off in
  // a new control.
  bool buffer_keys = false, zoom_keys = false;
  // ---- end of interaction ----

  // ---- working rasters, crown counting, polygonising (control_rasters.cpp,
  // polygonize_raster.cpp; mapctl/work_raster.h, mapctl/polygonize_raster.h) ----
  // Named working rasters, by exact name. create_raster keeps a raster that
  // already has the name; remove_raster forgets an unknown name silently.
  void create_raster(std::string_view name);
  void remove_raster(std::string_view name);
  work_raster* find_raster(std::string_view name) const;
  // Fills the raster from the images of the raster layer over the extent of
  // the options ("ext_x1", "ext_y1", "ext_x2", "ext_y2", "pixel_value";
  // x1 equal to x2: the layer's extent), one image per record in slot order.
  // A size over the cap (mapctl/raster_pixels.h) leaves the raster without a
  // bitmap, so nothing later analyses an older fill.
  raster_fill_result raster_pixel_values(std::string_view raster_name, std::string_view layer_name,
                                         std::string_view options);
  // "type:polygonize" (default): every patch of one colour becomes a polygon
  // record of a polygon layer; "type:olicount": every tree crown found
  // becomes a point record of a point layer (mapctl/polygonize_raster.h).
  // Nothing for an unknown raster or one without pixels, or a missing,
  // selection or wrong-kind layer; else raster_jobs counts the work (slot 1
  // when it starts, slot 0 when it ends) and the map is marked dirty.
  void polygonize_raster(std::string_view raster_name, std::string_view layer_name,
                         std::string_view options);
  std::map<std::string, std::unique_ptr<work_raster>, std::less<>> rasters;
  // The working raster the map shows over its layers (empty: none), so the
  // user sees what an analysis works on; removing the raster stops it.
  void show_raster(std::string_view name);
  std::string shown_raster;

  // ---- state read and written by the control's parts ----
  host_callback_table host_callbacks;
  control_options options;
  double current_scale = 0.0;  // 0 until the first paint or resize
  map_layer* current_layer = nullptr;
  map_layer* pick_context = nullptr;
  mode_record mode;
  std::deque<mode_record> mode_stack;
  geo_point pick_half_box{5.0, 5.0};
  int32_t pending_requests = 0;
  uint8_t opening_depth = 0;
  std::string request_options;
  int32_t geometry_jobs = 0, raster_jobs = 0, download_jobs = 0;
  bool scale_bar_shown = true;
  settings_store message_table;
  int32_t scale_bar_height = 20;
  int32_t message_bar_height = 12;
  bool painting_suspended = false;
  int32_t progress_counter = 0;
  bool fillings = true;
  velmo::extent view_extent;
  std::vector<geo_point> drawn_points;
  const std::vector<geo_point>* preview_points = nullptr;  // the host's
  bool map_dirty = false;
  int32_t dpi_x = 96, dpi_y = 96;
  platform::gfx::ImageAttributes image_attributes;
  // ---- view, zoom, map drawing and overlay (view_zoom.cpp, view_options.cpp,
  // draw_map.cpp, record_renderers.cpp, raster_records.cpp, overlay.cpp,
  // scale_bar.cpp; mapctl/view_transform.h, mapctl/map_painter.h) ----
  // view_extent is x1 west, y1 north, x2 east, y2 south and always equals
  // the transform's map rectangle; the window rectangle is (0, 0, width - 1,
  // height - 1) in pixels. Only set_extent moves the view.
  void set_extent(double x1, double y1, double x2, double y2);
  // Keeps the centre and the map units per pixel; a window whose width or
  // height is below 5 pixels is ignored.
  void set_window_rect(double x1, double y1, double x2, double y2);
  platform::gfx::PointF map_to_window(double x, double y) const;
  geo_point window_to_map(double px, double py) const;
  const velmo::extent& window_rect() const { return transform.window(); }
  // current_scale from the view and dpi_x; a window or view without width
  // leaves it as it was (false).
  bool compute_scale();
  // The map size of the window at 1:s, keeping the signs given.
  void window_size_at_scale(double s, double& width, double& height) const;
  // The smallest window-shaped view around the rectangle (a rectangle
  // without width or height only centres); records the old view.
  void zoom_to_rect(double x1, double y1, double x2, double y2);
  // Flags 1 out, 2 in, 4 centre on (a, b), 16 pan by (a, b), 8 back.
  void zoom(uint8_t flags, double a, double b);
  void zoom_to_scale(double s);
  // "layer", "layer;ntt:ID" or "all"; true when the view was fitted.
  bool zoom_to_layer(std::string_view text);
  void center_on_layer(std::string_view layer_name, int32_t id);
  static constexpr size_t kHistoryKept = 21;
  // "showCenter", "showMousePos", "showPercentage:N", "showTooltip",
  // "Fillings:on|off" (names any case); always fires slot 0.
  void set_view_options(std::string_view text);
  // Kind 0 mode message, 1 bottom, 2 bottom bold, 3 centre; other kinds
  // store nothing. Always fires slot 0.
  void set_message(std::u16string text, int32_t kind);
  void show_message(std::string_view text, int32_t kind);
  void reset_centre_message_colors();
  // The field viewer's form: the same colours, then the map repainted now.
  void set_message_colours();
  // The figure being drawn becomes `points` (the GPS polygon's vertices);
  // repaints now, also for an empty list.
  void set_drawing_points(const std::vector<geo_point>& points);
  void set_message_bar_height(int32_t pixels);
  void show_scale_bar(int32_t text_height);
  void suspend_painting() { painting_suspended = true; }
  void resume_painting();
  void set_map_dirty() { map_dirty = true; }
  void clear_map_dirty() { map_dirty = false; }
  bool is_map_dirty() const { return map_dirty; }
  // A named position ("coords:map|win;pos:...;context:LAYER;margin:N").
  void get_position(std::string_view text, double& x, double& y);
  // Paints the layers, the shown working raster, the georeferenced image,
  // the scale bar and the edit-limit frame; the overlay goes on top. Nothing while a paint is
  // under way or painting is suspended.
  void draw_map(platform::gfx::Graphics& graphics);
  void draw_map(map_painter& painter);
  // Prompts, wait texts, messages, rubber bands, markers, the drawn figure
  // and the one-shot drawings; true when anything was drawn.
  bool draw_overlay(platform::gfx::Graphics& graphics);
  bool draw_overlay(map_painter& painter);
  // False when the scale bar is not shown.
  bool draw_scale_bar(map_painter& painter);
  void draw_georef_image(map_painter& painter);
  // The shown working raster's image into the pixel rectangle of its
  // extent, its row 0 at the south edge; nothing without one, or while its
  // pixels are locked.
  void draw_working_raster(map_painter& painter);
  void draw_snap_marker(map_painter& painter);
  void draw_drawn_figure(map_painter& painter);
  // The measure lines of the figure being drawn (mode with a layer, at
  // least one point): perimeter and area in mode 7 with 3 points or more,
  // then the length, each alone and with the mouse position.
  std::vector<std::u16string> measure_lines() const;
  void draw_measures(map_painter& painter);
  void draw_tooltip(map_painter& painter, double x, double y);

  view_transform transform;
  std::vector<velmo::extent> extent_history;  // oldest first
  bool painting = false;
  bool vertex_mode = false;  // modes 5, 6, 16: vertex markers on the mode layer
  // Pointer state: the last mouse position and a two-point mode's first
  // point, in map units.
  geo_point mouse_point, first_point;
  struct snap_state {
    bool found = false;
    uint8_t kind = 0;  // 0 vertex, 1 edge point
    geo_point point;
    bool marker_shown = false;
  } snap;
  uint32_t overlay_requests = 0;  // one-shot: 1 centre, 2 mouse, 4 lattice, 8 tooltip
  int32_t overlay_percentage = 0;
  std::u16string mode_message, bottom_message, centre_message;
  bool bottom_message_bold = false;
  platform::gfx::Color centre_text_color{255, 0, 0, 0}, centre_veil_color{0, 0, 0, 0};
  std::u16string tooltip_title, tooltip_text;
  struct tooltip_style {
    platform::gfx::Color border{0xFF000000u}, fill{0xFF000000u}, text{0xFF000000u};
    float font_size = 12.0f;
  } tooltip;
  // Outlined labels, kept between paints.
  outlined_label_cache outline_labels;
  // The georeferenced image and its map rectangle; none by default.
  std::unique_ptr<platform::gfx::Bitmap> georef_image;
  velmo::extent georef_rect;
  // ---- busy bracket (mapctl/busy_bracket.h) ----
  int32_t busy_depth = 0;  // above 0 the map shows its wait prompt
  bool map_outdated = false;

  // ---- tool panels (tool_panel_commands.cpp; mapctl/tool_panel_container.h) ----
  // The floating panels over the map. create_tools makes the point picker
  // (id 3, at 200, 24; a second call reuses it) with its strip and sets
  // tools_shown; from then on the overlay draws the panels and the host's
  // mouse events in window pixels go to them first: a true answer of
  // tools_button_down or tools_button_up means a panel took the press or
  // release, of tools_mouse_move or tools_mouse_leave that the overlay must
  // be repainted. All answer false while tools_shown is clear. A host that
  // wants a layer list creates it under id 2 (kind 1); the control then
  // keeps it in step with its layers and descriptions.
  // With with_progress (the field viewer's standard panels) it also makes
  // the progress panel (id 4, hidden until an owner shows it), once.
  tarno_ui::tarno_tools tools;
  bool tools_shown = false;
  void create_tools(int32_t bitmap_resource = tarno_ui::kPickerStripResource,
                    bool with_progress = false);
  // Carries out a panel's button code (100000..100013) by the panel's kind;
  // another code does nothing. Fires slot 0.
  void tool_command(tarno_ui::basic_tool* tool, int32_t code);
  // The command callback of the panels the control creates (context: the
  // control).
  static void on_tool_command(tarno_ui::basic_tool* tool, tarno_ui::tool_button* button,
                              int32_t code, void* control);
  // With the point picker present and force set or no pick layer yet: the
  // first layer in name order with point picking that is not the present
  // pick layer becomes it.
  void choose_picker_layer(bool force);
  tarno_ui::tool_layers* layer_list() const;     // id 2, when it is a layer list
  tarno_ui::tool_ppicker* point_picker() const;  // id 3, when it is a point picker
  tarno_ui::tool_progress* progress_panel() const;  // id 4, when it is a progress panel
  bool tools_mouse_move(int32_t x, int32_t y);
  bool tools_mouse_leave();
  bool tools_button_down(int32_t x, int32_t y);
  bool tools_button_up(int32_t x, int32_t y);
  // The layer registry's links: a layer made current, added, described or
  // about to be destroyed.
  bool tools_select_row(map_layer* layer);
  void tools_layer_described(map_layer* layer);
  void tools_forget_layer(const map_layer* layer);

  // ---- service calls, reply handling, archive commands ----
  // (service_calls.cpp, reply_handling.cpp, archive_commands.cpp; see
  // mapctl/service_calls.h for the contract.)
  service_reply* execute_service(int32_t kind, int32_t server_id, std::string_view application,
                                 std::string_view service, const bin_store* params,
                                 std::string_view destination);
  int32_t execute_service_id(int32_t kind, int32_t server_id, std::string_view application,
                             std::string_view service, const bin_store* params,
                             std::string_view destination);
  service_reply* send_request(int32_t kind, const std::shared_ptr<service_descriptor>& service,
                              const bin_store* params);
  int32_t wait_replies(int32_t& error_count);
  // Waits as wait_replies does, captioning the boxes from
  // default_wait_caption, which a program sets to its own title.
  bool wait_replies_default_caption();
  std::string default_wait_caption{kDefaultWaitCaption};
  int32_t check_reply(int32_t id);
  int32_t load_reply_into_layer(int32_t id, std::string_view layer_name, std::string_view mapping);
  void close_server_connection(int32_t server_id);
  int32_t configure_server(int32_t server_id, std::string_view application,
                           std::string_view settings_text);
  // The same with the settings as separate fields, so no text inside one
  // of them can add or change another.
  int32_t configure_server(int32_t server_id, std::string_view application,
                           const connection_settings& settings);
  void set_reply_handling(int32_t id, std::string_view mode, bool clear_first,
                          std::string_view mapping, std::string_view caption_options,
                          std::string_view options);
  bool process_replies(std::vector<server_error>& errors);
  void release_reply(int32_t id);
  int32_t read_reply_value(int32_t id, const std::string& path);
  service_reply* find_reply(int32_t id) const;
  const std::map<int32_t, std::unique_ptr<service_reply>>& replies() const { return replies_; }
  int32_t archive_store_file(int32_t client, std::string_view archive_name, bin_store* data,
                             int32_t& file_id);
  int32_t archive_fetch_file(int32_t client, std::string_view archive_name, int32_t file_id,
                             std::string_view file_name, bin_store& result);
  std::vector<server_error> collected_errors;
  std::map<int32_t, bin_store*> return_stores;  // borrowed; RETURN_BIN_STORE numbers
  // The overall limit of one wait ("ReplyWaitLimit", server/net_settings.h),
  // and of the exchanges of one send.
  int64_t reply_wait_limit_ms = 120000;
  // The replies the last wait gave up on when that limit ran out: their
  // requests went out and the server may still carry them out.
  int32_t replies_run_out = 0;
  // While set (a road of calls that stops at the first server that does not
  // answer), a request to a session whose last exchange got no answer is not
  // sent, and what fails for want of an answer reports no error: the caller
  // tells the user once (server_session::no_answer).
  bool hold_unanswered = false;

 private:
  // Handles a complete reply by its mode; false (with the error appended)
  // when the handling failed.
  bool handle_reply(service_reply& reply, std::vector<server_error>& errors);
  void report_send_error(const server_error& error);
  // The reply's service as its connection describes it now (a catalogue
  // reload may have replaced the one it was sent with), else that one.
  std::shared_ptr<service_descriptor> current_service(const service_reply& reply) const;
  // Reads a reply's rows into the layer by the service's columns as they
  // expand (service_reply.h's load_data_block); sets map_dirty when rows
  // loaded.
  // False, nothing loaded, when the reply's data block does not expand
  // whole.
  bool load_rows(const service_reply& reply, map_layer& layer, std::string_view mapping);
  std::map<int32_t, std::unique_ptr<service_reply>> replies_;
  std::vector<uint8_t> request_buffer_;
  // ---- end of service calls ----

 private:
  // Forgets every reference to the layer held outside the layer table.
  void forget_layer(const map_layer* layer);
  // Empties one layer as clear_layers does.
  void empty_layer(map_layer& layer);

  std::unique_ptr<pipe_manager> pipes_;
  // Styles, filters and themes (control_styles.cpp).
  style_table styles_;
  filter_table filters_;
  // Filters whose unknown fields were shown since they were last defined.
  std::set<const record_filter*> filters_reported_;
  theme_table themes_;
  layer_table layers_;
  schema_table recordset_defs_;
  std::map<int32_t, std::unique_ptr<server_session>> servers_;
  std::map<int32_t, std::unique_ptr<client_entry>> clients_;
  int32_t last_client_number_ = 0;
};

// The layer name of a service's replies: "svc:" + tag + ":" + service.
std::string service_layer_name(std::string_view tag, std::string_view service);

}  // namespace velmo
