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
// table_ops.cpp). Beside it: the layer object (map_layer.h), entry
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
// sets; the layers; the column definitions; the server sessions (each shut
// down); the client entries. It fires no callback of the host.
// Thread-safety: none; every operation runs on the host's user-interface
// thread, and callbacks run synchronously inside them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "core/settings_store.h"
#include "mapctl/control_options.h"
#include "mapctl/host_callbacks.h"
#include "mapctl/map_layer.h"
#include "mapctl/olive_footprints.h"
#include "platform/gfx/image_attributes.h"

namespace velmo {

class pipe_manager;
class point_mapping;
class record_filter;
class record_schema;
class server_connection;
class server_session;
struct client_entry;
struct service_descriptor;
struct service_reply;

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
  // when missing); null when the data layer does not exist.
  map_layer* add_selection_layer(std::string_view selection_name, std::string_view data_name);
  // Deletes a selection layer (exact name) and its pick set.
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
  // The definition of that name, made from the specification when there is
  // none (a definition already made is returned unchanged).
  record_schema* create_recordset(std::string_view name, std::string_view column_spec);
  // Forgets the definition; recordsets made from it keep it.
  void remove_recordset(std::string_view name);
  record_schema* find_recordset(std::string_view name) const;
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

  // ---- polygon editing commands (polygon_command.cpp, olive_footprints.cpp) ----
  // Runs the polygon command text on the layer (mapctl/polygon_command.h).
  void polygon_command(std::string_view layer_name, std::string_view text);
  // The trees of the source (the points of a point layer's loop, the
  // vertices of a multipoint or line layer's current record) become one
  // footprint record of the target; nothing for other sources, without
  // trees or while the library is not bound (mapctl/olive_footprints.h).
  void build_olive_footprints(map_layer& source, map_layer& target);
  // The pick sets of every selection layer over the recordset.
  std::vector<velmo::pick_set*> pick_sets_over(const velmo::recordset& rs) const;
  // Named filters and control-point transforms as the commands find them
  // (exact names; null when absent or not installed); the control's filter
  // and transform tables answer them.
  std::function<const record_filter*(std::string_view)> filter_lookup;
  std::function<const point_mapping*(std::string_view)> transform_lookup;
  olive_grove_binding olive_grove;  // bound by the first "oliarea"
  std::string library_folder;       // "oliarea" loads from here; empty: the program folder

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
  // ---- busy bracket (mapctl/busy_bracket.h) ----
  int32_t busy_depth = 0;  // above 0 the map shows its wait prompt
  bool map_outdated = false;

 private:
  // Forgets every reference to the layer held outside the layer table.
  void forget_layer(const map_layer* layer);
  // Empties one layer as clear_layers does.
  void empty_layer(map_layer& layer);

  std::unique_ptr<pipe_manager> pipes_;
  layer_table layers_;
  schema_table recordset_defs_;
  std::map<int32_t, std::unique_ptr<server_session>> servers_;
  std::map<int32_t, std::unique_ptr<client_entry>> clients_;
  int32_t last_client_number_ = 0;
};

// The layer name of a service's replies: "svc:" + tag + ":" + service.
std::string service_layer_name(std::string_view tag, std::string_view service);

}  // namespace velmo
