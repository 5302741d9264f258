#include "gisserver/demo_peoplebook.h"

#include <optional>

#include "gisserver/peoplebook_services.h"

namespace gisserver {

namespace {

// Fixed demo rows (no outside text), replaced when the demo is built again.
constexpr const char* kDemoRows = R"sql(
DELETE FROM pb_soggetti; DELETE FROM pb_associazioni; DELETE FROM pb_schede;
DELETE FROM pb_comuni; DELETE FROM pb_cap; DELETE FROM pb_vie; DELETE FROM pb_tipi_vie;
INSERT INTO pb_comuni VALUES('H501', 'ROMA', 'RM', '00100'), ('F205', 'MILANO', 'MI', '20100'),
  ('L219', 'TORINO', 'TO', '10100'), ('D704', 'FORLÌ', 'FC', '47121'),
  ('C573', 'CESENA', 'FC', '47521'), ('V001', 'VALLEVERDE', 'VL', '01010');
INSERT INTO pb_cap VALUES('47121', 'FORLÌ, CORSO DELLA REPUBBLICA'),
  ('47122', 'FORLÌ, VIALE DELL''APPENNINO'), ('00100', 'ROMA, VIA DEL CORSO'),
  ('01010', 'VALLEVERDE, VIA DEI MILLE'), ('47521', 'CESENA, PIAZZA DEL POPOLO');
INSERT INTO pb_vie VALUES('D704', 'VIA', 'ROMA'), ('D704', 'PIAZZA', 'SAFFI'),
  ('D704', 'VIALE', 'DELL''APPENNINO'), ('V001', 'VIA', 'DEI MILLE'),
  ('V001', 'PIAZZA', 'GARIBALDI'), ('H501', 'VIA', 'DEL CORSO');
INSERT INTO pb_tipi_vie VALUES('VIA'), ('PIAZZA'), ('VIALE');
INSERT INTO pb_soggetti VALUES('S0001', 'RSSMRA70A01H501U', 'ROSSI', 'MARIO', 'M', '19700101',
  'H501', 'ROMA', 'RM', '00100',
  'V001', 'VALLEVERDE', 'VL', '01010', 'VIA', 'DEI MILLE', '12',
  'V001', 'VALLEVERDE', 'VL', '01010', 'PIAZZA', 'GARIBALDI', '3',
  'mario.rossi@example.it', '3331234567', '0761123456', '0761654321', '0761000000',
  'www.example.it/rossi', 'mrossi', 'mario.rossi', 'http://127.0.0.1/rossi.jpg');
INSERT INTO pb_soggetti VALUES('S0002', 'DMCNCL80M15F205X', 'D''Amico', 'Nicolò', 'M', '19800815',
  'F205', 'MILANO', 'MI', '20100',
  'V001', 'VALLEVERDE', 'VL', '01010', 'VIA', 'ROMA', '5',
  '', '', '', '', '', '', '',
  'nicolo.damico@example.it', '3479876543', '', '', '', '', '', '', '');
INSERT INTO pb_soggetti VALUES('S0003', 'BNCNNA75D41L219K', 'BIANCHI', 'ANNA', 'F', '19750401',
  'L219', 'TORINO', 'TO', '10100',
  'V001', 'VALLEVERDE', 'VL', '01010', 'STRADA', 'DEL BOSCO', '21',
  'L219', 'TORINO', 'TO', '10121', 'CORSO', 'VITTORIO EMANUELE II', '80',
  '', '', '', '', '', '', '', '', '');
INSERT INTO pb_associazioni VALUES('demo', 'S0001');
DELETE FROM pb_sso_parametri; DELETE FROM pb_import_log;
INSERT INTO pb_sso_parametri VALUES('SSO_PASS_LENGHT', '8'), ('SSO_SYMBOLS', 'no');
DELETE FROM pb_reg_soggetti; DELETE FROM pb_reg_schede; DELETE FROM pb_reg_profili;
DELETE FROM pb_reg_comuni; DELETE FROM pb_reg_cap; DELETE FROM pb_reg_vie;
INSERT INTO pb_reg_soggetti VALUES('ROSSI', 'MARIO', 'RSSMRA70A01H501U', 'M', '01/01/1970',
  'H501', '00100', 'V001', '01010', 'VIA', 'DEI MILLE', '12', 'V001', '01010', 'PIAZZA',
  'GARIBALDI', '3', 'mario.rossi@example.it', '3331234567', '0761123456', '0761654321',
  '0761000000', 'www.example.it/rossi', 'http://127.0.0.1/rossi.jpg', 'S0001',
  'Titolare; socio', '01/01/2000', '31/12/2099'),
  ('D''Amico', 'Nicolò', 'DMCNCL80M15F205X', 'M', '15/08/1980', 'F205', '20100', 'V001',
  '01010', 'VIA', 'ROMA', '5', '', '', '', '', '', 'nicolo.damico@example.it', '3479876543', '',
  '', '', '', '', 'S0002', 'Detto "Nico"', '01/01/2010', '31/12/2099');
INSERT INTO pb_reg_schede VALUES('demo', 'demo@example.it', '3330001111', '0761111111',
  '0761222222', '0761333333', 'www.example.it/demo', 'demo.msn', 'demo.skype',
  'http://127.0.0.1/demo.png'), ('verdi', 'verdi@example.it', '', '', '', '', '', '', '', '');
INSERT INTO pb_reg_profili VALUES('demo', 'RSSMRA70A01H501U'), ('verdi', 'BNCNNA75D41L219K');
INSERT INTO pb_reg_comuni VALUES('D704', '040', '012', '47121', 'FORLÌ', 'FORLÌ', 'FC',
  'EMILIA-ROMAGNA', 'PIANURA', '01/01/1992', '15/03/2024', ''),
  ('V001', '099', '001', '01010', 'VALLEVERDE', 'VALLEVERDE', 'VL', 'LAZIO', 'COLLINA',
  '01/01/0001', '01/01/0001', 'Comune di prova' || char(10) || 'per il demo');
INSERT INTO pb_reg_cap VALUES('47121', '040', '012', 'FORLÌ, CORSO DELLA REPUBBLICA'),
  ('01010', '099', '001', 'VALLEVERDE, VIA DEI MILLE');
INSERT INTO pb_reg_vie VALUES('D704', 'VIA', 'ROMA'), ('D704', 'PIAZZA', 'SAFFI'),
  ('V001', 'VIA', 'DEI MILLE');
INSERT INTO pb_schede VALUES('demo', 'demo@example.it', '3330001111', '0761111111', '0761222222',
  '0761333333', 'www.example.it/demo', 'demo.msn', 'demo.skype', 'http://127.0.0.1/demo.png');
)sql";

}  // namespace

bool put_peoplebook_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!put_peoplebook_services(db, application) || !db.exec(kDemoRows)) {
    why = db.error();
    return false;
  }
  // "demo" may change other users' passwords and import the registry.
  std::optional<user_row> demo = db.find_user("demo");
  if (!demo) {
    why = "demo user missing";
    return false;
  }
  demo->rights |= kRightRegistry;
  if (!db.put_user(*demo)) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
