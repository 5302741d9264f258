// The console's side of a run of the upload plug-in, for the tests that
// drive its object directly: a context with the demo catalogue's command
// "carica" (fid 3) and the console's login, and the step dialog's areas
// (dialog_areas.h; area 9 is the first column of the chosen choice). Also the work files of a
// download folder, written with the map control's own writer, and reads of the server's database.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/step_plugin.h"
#include "core/text_utils.h"
#include "gisserver/database.h"
#include "gisserver/sqlite_statement.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "plugins/common/tests/dialog_areas.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"

namespace velmo::testing {

inline constexpr int32_t kUploadFid = 3;

class carica_host : public dialog_areas {
 public:
  explicit carica_host(int32_t port, std::string user = "demo", std::string password = "demo")
      : user_(std::move(user)), password_(std::move(password)) {
    command_ = step_command{"carica", kUploadFid, kSteps, 3};
    context.server = "127.0.0.1";
    context.port = port;
    context.application = "tvlt";
    context.connection = "tvlt";
    context.user = user_.c_str();
    context.password = password_.c_str();
    context.function = "carica";
    context.fid = kUploadFid;
    context.tag = "gis";
    context.commands = &command_;
    context.command_count = 1;
    context.step_dialog = static_cast<dialog_areas*>(this);
    plugin = std::make_unique<plugintv_tvlt_carica>(map);
    plugin->attach(&context, &services);
  }
  ~carica_host() { plugin.reset(); }

  void start() { plugin->prepare(kUploadFid, step = 0); }
  // "Vai avanti": dostep and status; on 0 the next step is prepared.
  int32_t go() {
    plugin->dostep(kUploadFid, step);
    const int32_t status = plugin->status(kUploadFid, step);
    if (status == 0 && step < 2) plugin->prepare(kUploadFid, ++step);
    return status;
  }
  // The folder field, the three steps with `chosen` picked; the result
  // area's lines of the upload step.
  std::vector<std::string> run(const std::string& folder, const std::string& chosen) {
    start();
    set_value(3, folder);
    EXPECT_EQ(go(), 0);
    set_value(9, chosen);
    EXPECT_EQ(go(), 0);
    std::vector<std::string> result = lines(1);
    EXPECT_EQ(go(), 1);  // the last step stays until the dialog closes
    return result;
  }

  map_control map;
  std::unique_ptr<plugintv_tvlt_carica> plugin;
  console_context context{};
  int32_t step = 0;

 private:
  inline static const char* kSteps[] = {"get_folder", "carica_dati", "operazione_terminata"};
  std::string user_, password_;
  step_command command_{};
};

// One record of a work file: its geometry and its values in column order
// (nullopt: null).
struct work_row {
  geometry_value shape;
  std::vector<std::optional<std::string>> values;
};

// Writes the rows as a layer file of that column specification and kind.
inline void write_work_file(const std::string& path, std::string_view columns, geometry_kind kind,
                            const std::vector<work_row>& rows) {
  map_control m;
  m.create_recordset("f", columns);
  map_layer* l = m.add_layer("f", kind, "f");
  std::vector<std::pair<std::string, std::string>> fields;  // name, type
  for (const std::string& c : split(columns, ",")) {
    const std::vector<std::string> parts = split(c, " ");
    fields.emplace_back(parts[0], parts.size() > 1 ? parts[1] : "string");
  }
  for (const work_row& r : rows) {
    const int32_t id = l->recordset()->insert_geometry(0, r.shape);
    ASSERT_TRUE(l->seek(id));
    for (size_t i = 0; i < r.values.size(); ++i) {
      const auto& [name, type] = fields[i];
      if (!r.values[i]) l->set_null(name);
      else if (type == "int") l->set_long(name, string_to_int(*r.values[i]));
      else if (type == "double") l->set_double(name, text_to_double(*r.values[i]));
      else l->set_text(name, *r.values[i]);
    }
  }
  ASSERT_TRUE(m.save_layer_file("f", path, "")) << path;
}

inline std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + " ";
  return out;
}

inline std::string file_bytes(const std::string& path) {
  std::string b;
  platform::read_file(path, b);
  return b;
}

// The values of one column of a query on the server's database, as texts
// ("" for null; reals as "%.17g").
inline std::vector<std::string> query_column(const std::string& db_path, const std::string& sql) {
  gisserver::gis_database db;
  std::vector<std::string> out;
  EXPECT_TRUE(db.open(db_path, false)) << db.error();
  gisserver::statement st(db.handle(), sql.c_str());
  EXPECT_TRUE(st.ok()) << sql;
  while (st.step() == SQLITE_ROW) {
    sqlite3_stmt* s = st.get();
    if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) {
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(s, 0));
      out.emplace_back(text);
    } else {
      const unsigned char* t = sqlite3_column_text(s, 0);
      out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
  }
  return out;
}

}  // namespace velmo::testing
