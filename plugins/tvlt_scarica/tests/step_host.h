// The console's side of a run of the download plug-in, for the tests that
// drive the plug-in's object directly: a context with the demo catalogue's
// two commands and the console's login, and the step dialog's areas
// (plugins/common/tests/dialog_areas.h). run_to moves through the
// steps as "Vai avanti" does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/step_plugin.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "plugins/common/tests/dialog_areas.h"
#include "plugins/tvlt_scarica/plugintv_tvlt_scarica.h"

namespace velmo::testing {

inline constexpr int32_t kParcelsFid = 1;
inline constexpr int32_t kCentroidsFid = 2;

class step_host : public dialog_areas {
 public:
  // The object attached to a context whose running command is `function`
  // (fid 1 "scarica_particelle" or fid 2 "scarica_cent_isole"), logging in
  // to `port` on loopback as user/password.
  step_host(std::string function, int32_t port, std::string user = "demo",
            std::string password = "demo")
      : function_(std::move(function)), user_(std::move(user)), password_(std::move(password)) {
    for (auto& [fid, steps] : kCommands) {
      names_.emplace_back();
      for (const char* s : steps) names_.back().push_back(s);
      commands_.push_back(
          step_command{fid == kParcelsFid ? "scarica_particelle" : "scarica_cent_isole", fid,
                       names_.back().data(), int32_t(steps.size())});
    }
    context.server = "127.0.0.1";
    context.port = port;
    context.application = "tvlt";
    context.connection = "tvlt";
    context.user = user_.c_str();
    context.password = password_.c_str();
    context.function = function_.c_str();
    context.fid = function_ == "scarica_particelle" ? kParcelsFid : kCentroidsFid;
    context.tag = "gis";
    context.commands = commands_.data();
    context.command_count = int32_t(commands_.size());
    context.step_dialog = static_cast<dialog_areas*>(this);
    plugin = std::make_unique<plugintv_tvlt_scarica>(map);
    plugin->attach(&context, &services);
  }
  ~step_host() { plugin.reset(); }

  // prepare(fid, 0), as the step dialog opens.
  void start() { plugin->prepare(context.fid, step); }
  // The input typed and "Vai avanti": dostep and status; that status.
  int32_t answer(const std::string& input) {
    set_value(2, input);
    plugin->dostep(context.fid, step);
    return plugin->status(context.fid, step);
  }
  // The next step prepared, as after a status 0.
  void next() { plugin->prepare(context.fid, ++step); }
  int32_t go(const std::string& input) {
    const int32_t status = answer(input);
    if (status == 0) next();
    return status;
  }

  map_control map;
  std::unique_ptr<plugintv_tvlt_scarica> plugin;
  console_context context{};
  int32_t step = 0;

 private:
  inline static const std::vector<std::pair<int32_t, std::vector<const char*>>> kCommands = {
      {kParcelsFid,
       {"chiedi_anno", "chiedi_prov_rif", "chiedi_cod_nazionale", "scarica_tutto",
        "operazione_terminata"}},
      {kCentroidsFid,
       {"chiedi_campagna", "chiedi_settore", "chiedi_prov_rif", "scarica_cent_isole",
        "operazione_terminata"}},
  };
  std::string function_, user_, password_;
  std::vector<std::vector<const char*>> names_;
  std::vector<step_command> commands_;
};

}  // namespace velmo::testing
