// Downloads that fail keep what was there: a second download whose answer
// for one service is spoiled on the way (the server stopping mid-answer, an
// answer cut short, garbage) leaves that service's older file byte for
// byte, names it in the result area, and the download's record of the
// parcels does not claim the file that stayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/layer_file.h"
#include "core/record.h"
#include "core/recordset.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_scarica/tests/demo_server.h"
#include "plugins/tvlt_scarica/tests/fault_relay.h"
#include "plugins/tvlt_scarica/tests/step_host.h"

namespace velmo {
namespace {

using testing::spoil;
using testing::step_host;

int32_t download(step_host& h, const std::string& folder) {
  h.start();
  for (const char* input : {"2025", "11", "v001"})
    if (h.go(input) != 0) return -1;
  h.set_value(3, folder);
  return h.answer("");
}

// Every file of the folder (the record too) with its bytes.
std::map<std::string, std::string> files_of(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : platform::list_folder(folder))
    EXPECT_TRUE(platform::read_file(folder + "/" + e.name, out[e.name])) << e.name;
  return out;
}

// A field change to parcel 1001's soil: a variety of no decode.
void change_soil_of_1001(const std::string& path) {
  recordset rs(geometry_kind::polygon, "soil", kCaricaSoilColumns);
  ASSERT_TRUE(layer_file_load(rs, path));
  bool found = false;
  for (int32_t slot = 0; slot < rs.count() && !found; ++slot)
    if (rs.record_at(slot)->get_long("ID_PARTICELLA") == 1001) {
      rs.record_at(slot)->set_long("cod_varieta", 9999);
      found = true;
    }
  ASSERT_TRUE(found);
  ASSERT_TRUE(layer_file_save(rs, path));
}

TEST(FailedDownloads, TheOlderFileStaysAndTheMessageNamesIt) {
  struct Case {
    spoil how;
    const char* service;
    const char* file;
    bool older_record = true;  // the first download's record still there
  } const cases[] = {
      {spoil::stopped, "scaricaDecodificheVARI", "cods_vari.slt"},
      {spoil::truncated, "scaricaDecodificheVARI", "cods_vari.slt"},
      {spoil::garbled, "scaricaDecodificheVARI", "cods_vari.slt"},
      {spoil::stopped, "tolmsuolo", "V001_tolmsuolo.slt"},
      {spoil::truncated, "tolmsuolo", "V001_tolmsuolo.slt"},
      {spoil::garbled, "tolmsuolo", "V001_tolmsuolo.slt"},
      // A folder without the record (an older download): nothing known of
      // the soil that stayed, so no record claims it.
      {spoil::garbled, "tolmsuolo", "V001_tolmsuolo.slt", false},
  };
  testing::demo_server demo;
  platform::ui::ModalHooks hooks;
  hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  hooks.message_box = [](const platform::ui::MessageBoxCall&) { return platform::ui::IDOK; };
  platform::ui::ScopedModalHooks scoped(hooks);
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + " " + std::to_string(int(c.how)) +
                             (c.older_record ? "" : " no record");
    platform::temp_dir dir;
    const std::string folder = dir.file("11");
    {
      step_host first("scarica_particelle", demo.g.port);
      ASSERT_EQ(download(first, dir.path()), 0) << what;
    }
    // The field worked on the soil before the second download.
    change_soil_of_1001(folder + "/V001_tolmsuolo.slt");
    const std::string record = digest_file_path(folder, "V001");
    if (!c.older_record) {
      ASSERT_TRUE(platform::remove_file(record));
    }
    const auto before = files_of(folder);
    ASSERT_EQ(before.size(), c.older_record ? 17u : 16u) << what;

    testing::fault_relay relay(demo.g.port, c.service, c.how);
    step_host second("scarica_particelle", relay.port());
    second.map.reply_wait_limit_ms = 5000;
    ASSERT_EQ(download(second, dir.path()), 0) << what;
    EXPECT_GE(relay.spoiled(), 1) << what;

    const auto after = files_of(folder);
    ASSERT_EQ(after.size(), before.size()) << what << ": nothing removed, nothing left beside";
    EXPECT_TRUE(after.at(c.file) == before.at(c.file)) << what << ": byte for byte";
    const auto& result = second.lines(1);
    for (const std::string& line : {std::string("Download non riuscito: ") + c.file,
                                    std::string("Resta il file scaricato prima: ") + c.file})
      EXPECT_EQ(std::count(result.begin(), result.end(), line), 1) << what << ": " << line;
    // A stopped server answers nothing more: every later file stays too.
    const bool stopped = c.how == spoil::stopped;
    if (!stopped) {
      EXPECT_EQ(std::count_if(result.begin(), result.end(),
                              [](const std::string& l) { return l.rfind("Download non", 0) == 0; }),
                1)
          << what << ": only that download failed";
    }
    if (stopped) {
      EXPECT_TRUE(after == before) << what;
    }

    // The record: a soil that stayed is still the field's changed soil; a
    // soil downloaded again is the server's.
    if (!c.older_record) {
      EXPECT_FALSE(file_exists(record)) << what;
      continue;
    }
    parcel_states kept, now;
    ASSERT_TRUE(read_parcel_states(record, kept)) << what;
    ASSERT_TRUE(current_parcel_states(folder, "V001", now)) << what;
    const bool soil_stayed = stopped || std::string(c.file) == "V001_tolmsuolo.slt";
    EXPECT_EQ(changed_parcels(kept, now),
              soil_stayed ? std::set<int32_t>{1001} : std::set<int32_t>{})
        << what;
    EXPECT_EQ(after.at("V001_tolmsuolo.slt") == before.at("V001_tolmsuolo.slt"), soil_stayed)
        << what << ": the field's change replaced by the server's soil";
  }
}

}  // namespace
}  // namespace velmo
