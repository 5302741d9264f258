// The sheet's lists, the holder's and the suspensions' loaders against the
// demo.
#include <gtest/gtest.h>

#include "client/entities/entita_frame.h"
#include "client/entities/tests/field_session.h"

namespace velmo::testing {
namespace {

using FrameEntity = field_session;

TEST_F(FrameEntity, ParcelListsAddUpCxfListsReplace) {
  doc.map.add_layer("tmp_lista", geometry_kind::none, "pkid_descrizione");
  doc.map.add_layer("tmp_lista_data", geometry_kind::none, "pkid_data_descrizione");
  auto& sheet = make<entitaFoglio>(1);
  sheet.ListParticelle(doc.map, doc.main_session, "tmp_lista");
  EXPECT_EQ(count("tmp_lista"), 300);
  sheet.ListParticelle(doc.map, doc.main_session, "tmp_lista");
  EXPECT_EQ(count("tmp_lista"), 600);
  sheet.ListCxf(doc.map, doc.main_session, "tmp_lista_data");
  EXPECT_EQ(count("tmp_lista_data"), 1);
  sheet.ListCxf(doc.map, doc.main_session, "tmp_lista_data");
  EXPECT_EQ(count("tmp_lista_data"), 1);
  sheet.SegnalaBackoffice(doc.map, doc.main_session, u"Confine da rivedere", "demo");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameEntity, TheHolderReplacesTheIslandsEvenWithAnEmptyKey) {
  put_old_record("ilo_azienda");
  auto& holder = make<entitaSoggetto>(1);
  ASSERT_TRUE(load(holder));
  EXPECT_GT(count("ilo_azienda"), 1) << "every island matches the empty key";
  holder.description = u"nessun titolare con questo nome";
  ASSERT_TRUE(load(holder));
  EXPECT_EQ(count("ilo_azienda"), 0);
}

TEST_F(FrameEntity, SuspensionsOfTheWorkListInTheView) {
  put_old_record("sospensioni");
  auto& suspensions = make<entitaSospensioni>();
  ASSERT_TRUE(load(suspensions));
  map_layer* layer = doc.map.find_layer("sospensioni");
  EXPECT_EQ(layer->count(), 4);  // two a sheet are list 13's
  // A prototype never filed by the document has no work list.
  entitaSospensioni prototype;
  EXPECT_FALSE(load(prototype));
  EXPECT_EQ(layer->count(), 4);
  ASSERT_EQ(g.requests().size(), 1u);
}

}  // namespace
}  // namespace velmo::testing
