#include "gisserver/demo_wine_lists.h"

#include <optional>

#include "gisserver/wine_list_services.h"

namespace gisserver {

namespace {

// The loader's: "demo" holds its software, "verdi" not; three parcels of
// list 11 already loaded; one row whose decode is letters only.
//
// The first eight listed parcels of V001 in lists 11 and 12, in parcel
// order; odd rows are split, with vine record 7000 + row id; the counts of
// every row but the first of each four and the next are from before their
// units came (0), so a recalculation changes them.
const char* const kDemoRows = R"sql(
INSERT INTO vino_province VALUES(51, 'VL', 'VALDOLIVA');
INSERT INTO vino_comuni VALUES('V001', 'Valdoliva', 51), ('V002', 'Pèrgola', 51);
INSERT INTO vino_particelle(id_lav, id_particella, cod_nazionale, foglio, particella, sub,
    lavorata, unar, scomposto, id_vite)
  SELECT l.id_lav, p.id_particella, p.comune, CAST(f.numero AS TEXT), p.particella, '', l.lav,
    (SELECT count(*) FROM tolmunar t WHERE t.id_particella = p.id_particella), 0, 0
  FROM lavorazione_particelle l JOIN particelle p USING(id_particella) JOIN fogli f
    USING(id_foglio)
  WHERE l.id_lav IN (11, 12) AND p.comune = 'V001' AND f.numero = 1 AND
    CAST(p.particella AS INTEGER) <= 29 ORDER BY l.id_lav, p.id_particella;
UPDATE vino_particelle SET scomposto = 1, id_vite = 7000 + id WHERE id % 2 = 1;
UPDATE vino_particelle SET unar = 0 WHERE id % 4 IN (2, 3);
INSERT INTO vino_particelle(id_lav, id_particella, cod_nazionale, foglio, particella, sub,
    lavorata, unar, scomposto, id_vite)
  VALUES(11, 0, 'V002', '3', '12', 'A', 'N', 0, 0, 0);
INSERT INTO utente_software VALUES('demo', 'VINELOADER'), ('demo', 'VINEWORK'),
  ('verdi', 'VINEWORK');
INSERT INTO vino_caricate VALUES(11, 1001), (11, 1005), (11, 1009);
INSERT INTO vino_decodifiche VALUES('V001', 9, 'ABCDE', 'ABC');
)sql";

}  // namespace

bool put_wine_list_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!put_wine_list_services(db, application, why)) return false;
  if (!db.exec(kDemoRows)) {
    why = db.error();
    return false;
  }
  std::optional<user_row> demo = db.find_user("demo");
  if (!demo) {
    why = "demo user missing";
    return false;
  }
  demo->rights |= kRightWine;
  if (!db.put_user(*demo)) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
