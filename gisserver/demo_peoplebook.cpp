#include "gisserver/demo_peoplebook.h"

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
INSERT INTO pb_schede VALUES('demo', 'demo@example.it', '3330001111', '0761111111', '0761222222',
  '0761333333', 'www.example.it/demo', 'demo.msn', 'demo.skype', 'http://127.0.0.1/demo.png');
)sql";

}  // namespace

bool put_peoplebook_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!put_peoplebook_services(db, application) || !db.exec(kDemoRows)) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
