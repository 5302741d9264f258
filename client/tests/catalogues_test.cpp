// The map-sheet and flight catalogues against the demo GIS server: what is
// asked for the view, and what "quadri_mappe" and "quadri_ortofoto" hold
// afterwards when the server answers, fails or lacks a service.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "client/document/coverage_list.h"
#include "client/tests/login_content_fixture.h"
#include "core/files.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using names = std::vector<std::string>;

// The view over sheet 1 of the demo.
constexpr double kWest = 2479100, kNorth = 4639900, kEast = 2479500, kSouth = 4639600;

std::string box_hex(const extent& v) {
  std::vector<uint8_t> bytes;
  for (double d :
       {std::min(v.x1, v.x2), std::min(v.y1, v.y2), std::max(v.x1, v.x2), std::max(v.y1, v.y2)}) {
    uint8_t b[8];
    std::memcpy(b, &d, 8);
    bytes.insert(bytes.end(), b, b + 8);
  }
  return testing::hex_of(bytes);
}

class CatalogueLayers : public testing::login_content_test {
 protected:
  void view() {
    doc.map.set_window_rect(0, 0, 399, 299);
    doc.map.set_extent(kWest, kNorth, kEast, kSouth);
  }
  // orto_local with two sub-folders, a hidden one and a file; the names
  // the catalogue should list, in the folder's listing order.
  names local_folders() {
    for (const char* sub : {"Volo sud", "2019_locale", ".nascosta"})
      EXPECT_TRUE(make_path(local.file(sub)));
    EXPECT_TRUE(platform::write_file_atomic(local.file("note.txt"), "x", 0644));
    doc.ortofoto_local_folder = local.path();
    names listed;
    for (const std::string& s : list_subfolders(local.path()))
      listed.push_back(strip_trailing_backslash(s));
    return listed;
  }
  platform::temp_dir local;
};

TEST_F(CatalogueLayers, SheetsAndFlightsOfTheView) {
  start();
  view();
  const std::string box = box_hex(doc.map.view_extent);
  doc.LoadMappeIndex();
  EXPECT_EQ(sent(), names{"elenco_mappe 1 " + box});
  EXPECT_EQ(column("quadri_mappe", "codice"), names{"VL1"});
  EXPECT_EQ(column("quadri_mappe", "descrizione"), names{"valdoliva_foglio_1.tif"});
  EXPECT_EQ(column("quadri_mappe", "provincia"), names{"VL"});

  doc.LoadVoliIndex();
  EXPECT_EQ(sent(), (names{"elenco_voli 1 " + box, "getCoverages 11 "}));
  EXPECT_EQ(column("quadri_ortofoto", "codice"),
            (names{"1", "2", "cov_infrarosso_2022", "cov_ortofoto_2023", "ECW"}));
  EXPECT_EQ(column("quadri_ortofoto", "descrizione"),
            (names{"Volo 2021 - 0,5 m", "Volo 2018 - 1 m (foglio 1)", "Infrarosso 2022",
                   "Copertura 2023 - 0,2 m", "Seleziona una cartella"}));
  // The added records are found by their code and carry no geometry.
  recordset& rs = *doc.map.find_layer("quadri_ortofoto")->recordset();
  ASSERT_NE(rs.seek_key("ECW"), 0);
  EXPECT_TRUE(rs.current_record()->is_modified());
  ASSERT_NE(rs.seek_key("cov_ortofoto_2023"), 0);
  EXPECT_TRUE(boxes.empty());

  // A second load gives the same list, not a longer one.
  doc.LoadVoliIndex();
  EXPECT_EQ(count("quadri_ortofoto"), 5);
}

struct CatalogueCase {
  const char* what;
  std::vector<std::vector<std::string>> commands;  // on the application, before the start
  bool with_local;
  names head;  // the codes before the local folders
  bool ecw;    // the local folders and "ECW" follow
  names requests;
  bool error_box;
};

void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.what; }

class Catalogues : public CatalogueLayers, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(Catalogues, WhatTheFlightCatalogueHolds) {
  const CatalogueCase& c = GetParam();
  SCOPED_TRACE(c.what);
  for (const auto& command : c.commands)
    on_app(command[0], std::vector<std::string>(command.begin() + 1, command.end()));
  start();
  view();
  const names local = c.with_local ? local_folders() : names{};
  put_stale("quadri_ortofoto", "codice", "vecchio");
  doc.LoadVoliIndex();
  names want = c.head;
  if (c.ecw) {
    want.insert(want.end(), local.begin(), local.end());
    want.push_back("ECW");
  }
  EXPECT_EQ(column("quadri_ortofoto", "codice"), want);
  EXPECT_EQ(requested(), c.requests);
  EXPECT_EQ(!boxes.empty(), c.error_box);
  if (c.ecw) {
    const names descr = column("quadri_ortofoto", "descrizione");
    ASSERT_EQ(descr.size(), want.size());
    for (size_t i = c.head.size(); i + 1 < descr.size(); ++i) EXPECT_EQ(descr[i], "Locale") << i;
    EXPECT_EQ(descr.back(), "Seleziona una cartella");
  }
}

const std::string kCoverageSql =
    "SELECT codice, descrizione, minx, miny, maxx, maxy FROM coperture";

INSTANTIATE_TEST_SUITE_P(
    Cases, Catalogues,
    ::testing::Values(CatalogueCase{"everything, local folders last but ECW",
                                    {},
                                    true,
                                    {"1", "2", "cov_infrarosso_2022", "cov_ortofoto_2023"},
                                    true,
                                    {"elenco_voli", "getCoverages"},
                                    false},
                      CatalogueCase{"elenco_voli fails: no coverages, the old content stays",
                                    {{"fail", "elenco_voli", "17", "Errore voli"}},
                                    true,
                                    {"vecchio"},
                                    true,
                                    {"elenco_voli"},
                                    true},
                      CatalogueCase{"elenco_voli cannot be sent: nothing added",
                                    {{"unservice", "elenco_voli"}},
                                    true,
                                    {"vecchio"},
                                    false,
                                    {},
                                    false},
                      CatalogueCase{"no coverages (n = 0)",
                                    {{"service", "getCoverages", "11", "--handler", "coverages",
                                      "--sql", kCoverageSql + " WHERE 0"}},
                                    false,
                                    {"1", "2"},
                                    true,
                                    {"elenco_voli", "getCoverages"},
                                    false},
                      CatalogueCase{"getCoverages fails",
                                    {{"fail", "getCoverages", "9", "Errore coperture"}},
                                    true,
                                    {"1", "2"},
                                    true,
                                    {"elenco_voli", "getCoverages"},
                                    true},
                      CatalogueCase{"getCoverages cannot be sent",
                                    {{"unservice", "getCoverages"}},
                                    false,
                                    {"1", "2"},
                                    true,
                                    {"elenco_voli"},
                                    false}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST(CoverageList, ReadsWhatArrivedWhateverNSays) {
  auto text = [](std::string& b, const std::string& t) {
    b.push_back(char(t.size()));
    b.push_back(0);
    b += t;
  };
  auto s32 = [](std::string& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  std::string one;
  s32(one, 1);
  text(one, "cov_a");
  text(one, "Copertura A");
  one.append(32, '\0');
  std::string huge;
  s32(huge, 0x7FFFFFFF);  // announces far more than it holds
  text(huge, "cov_a");
  text(huge, "Copertura A");
  text(huge, "cov_b");  // cut before its description
  struct Case {
    const char* what;
    std::string bytes;
    names codici;
  } cases[] = {
      {"one entry", one, {"cov_a"}},
      {"doubles cut short", one.substr(0, one.size() - 20), {"cov_a"}},
      {"n too large", huge, {"cov_a"}},
      {"empty", "", {}},
      {"n = 0", std::string(4, '\0'), {}},
  };
  for (const Case& c : cases) {
    bin_store store(0);
    store.put_bytes(c.bytes.data(), uint32_t(c.bytes.size()));
    store.rewind();
    names got;
    for (const coverage_entry& e : read_coverage_list(store)) {
      got.push_back(e.codice);
      EXPECT_EQ(e.descrizione, "Copertura A") << c.what;
    }
    EXPECT_EQ(got, c.codici) << c.what;
  }
}

}  // namespace
}  // namespace velmo
