#include "gisserver/entity_tables.h"

#include "gisserver/table_indexes.h"

namespace gisserver {

namespace {

const char* const kEntitySchema = R"sql(
CREATE TABLE comuni(id_comune INTEGER PRIMARY KEY, nome TEXT NOT NULL, provincia TEXT NOT NULL,
  geom BLOB NOT NULL);
CREATE TABLE fogli(id_foglio INTEGER PRIMARY KEY, id_comune INTEGER NOT NULL,
  numero INTEGER NOT NULL, id_tavo INTEGER NOT NULL, tavola INTEGER NOT NULL,
  geom BLOB NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE particelle(id_particella INTEGER PRIMARY KEY, se_row_id INTEGER NOT NULL,
  id_foglio INTEGER NOT NULL, comune TEXT NOT NULL, particella TEXT NOT NULL,
  geom BLOB NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE suolo(id INTEGER PRIMARY KEY, id_particella INTEGER NOT NULL,
  se_row_id INTEGER NOT NULL, prog_poligono INTEGER NOT NULL, cod_varieta INTEGER,
  data_inizio_val TEXT, stato_colt INTEGER, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE piante(id INTEGER PRIMARY KEY, id_particella INTEGER NOT NULL,
  se_row_id INTEGER NOT NULL, prog_poligono INTEGER NOT NULL, cod_varieta INTEGER,
  data_inizio_val TEXT, stato_colt INTEGER, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE isole(id_ilo INTEGER PRIMARY KEY, anno INTEGER NOT NULL, id_foglio INTEGER NOT NULL,
  superficie REAL NOT NULL, cod_nazionale TEXT NOT NULL, tipo_lavorazione TEXT NOT NULL,
  tipo_isola TEXT NOT NULL, lavorata TEXT NOT NULL, controllo TEXT, label INTEGER,
  provincia TEXT NOT NULL, settore INTEGER NOT NULL, titolare TEXT NOT NULL,
  vassoio TEXT, data_lavorazione TEXT, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE sospensioni(id_sospensione INTEGER PRIMARY KEY, id_lav INTEGER NOT NULL,
  codice_sospensione TEXT NOT NULL, nota TEXT, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE overlays(ovr_id INTEGER PRIMARY KEY, anno INTEGER NOT NULL,
  descrizione TEXT NOT NULL, table_name TEXT NOT NULL);
CREATE TABLE overlay_elementi(pkid INTEGER PRIMARY KEY, ovr_id INTEGER NOT NULL,
  codice TEXT NOT NULL, codice_dettaglio TEXT, id_ilo INTEGER, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE decodifiche(nome TEXT NOT NULL, codice TEXT NOT NULL, descrizione TEXT NOT NULL,
  PRIMARY KEY(nome, codice));
CREATE TABLE varieta(cod_vari INTEGER PRIMARY KEY, descr TEXT NOT NULL, id_utilizzo INTEGER,
  raggio_ext REAL NOT NULL, raggio_int REAL NOT NULL, trascura_buco INTEGER NOT NULL,
  sup_isolata INTEGER NOT NULL, analisi_vicinanza INTEGER NOT NULL, filtro INTEGER);
CREATE TABLE unar_deco(tipo_unar INTEGER NOT NULL, nome_campo TEXT NOT NULL,
  codice TEXT NOT NULL, descrizione TEXT NOT NULL, flag TEXT NOT NULL,
  PRIMARY KEY(tipo_unar, nome_campo, codice, flag));
CREATE TABLE sequences(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE lavorazioni(id_lav INTEGER PRIMARY KEY, anno INTEGER NOT NULL,
  utente TEXT NOT NULL, provrif TEXT NOT NULL, descrizione TEXT NOT NULL);
CREATE TABLE lavori(id_lavoro INTEGER PRIMARY KEY, anno INTEGER NOT NULL,
  utente TEXT NOT NULL, descrizione TEXT NOT NULL);
CREATE TABLE lavorazione_particelle(id_lav INTEGER NOT NULL, id_particella INTEGER NOT NULL,
  lav TEXT NOT NULL, sosp TEXT NOT NULL, tipo_isola TEXT NOT NULL,
  PRIMARY KEY(id_lav, id_particella));
CREATE TABLE tecnici(cod_tecnico TEXT PRIMARY KEY, descrizione TEXT NOT NULL);
CREATE TABLE lavorazione_tecnici(id_lav INTEGER NOT NULL, cod_tecnico TEXT NOT NULL,
  PRIMARY KEY(id_lav, cod_tecnico));
CREATE TABLE utenti_dati(utente TEXT PRIMARY KEY, id_indirizzo INTEGER NOT NULL);
CREATE TABLE rilievi(id INTEGER PRIMARY KEY, cod_tecnico TEXT NOT NULL, data TEXT NOT NULL,
  utente TEXT NOT NULL);
CREATE TABLE segnalazioni(id INTEGER PRIMARY KEY, id_foglio INTEGER NOT NULL, nota TEXT NOT NULL,
  firma TEXT NOT NULL, utente TEXT NOT NULL);
CREATE TABLE cxf_mappe(id_cxf INTEGER PRIMARY KEY, id_foglio INTEGER NOT NULL,
  descrizione TEXT NOT NULL, geom BLOB NOT NULL);
CREATE TABLE cxf_particelle(id_particella INTEGER PRIMARY KEY, id_cxf INTEGER NOT NULL,
  particella TEXT NOT NULL, sub TEXT, geom BLOB NOT NULL);
CREATE TABLE calibrazioni(id_cali INTEGER PRIMARY KEY, tarnocode INTEGER NOT NULL,
  id_cxf INTEGER NOT NULL, tipo INTEGER NOT NULL, utente TEXT NOT NULL, sostituisce INTEGER);
CREATE TABLE cali_punti(id_punto INTEGER PRIMARY KEY, id_cali INTEGER NOT NULL,
  pid INTEGER NOT NULL, x_orig REAL NOT NULL, y_orig REAL NOT NULL,
  x_dest REAL NOT NULL, y_dest REAL NOT NULL);
CREATE TABLE gps_poligoni(polygon_id INTEGER PRIMARY KEY, description TEXT, cod_vari INTEGER,
  cod_tecnico TEXT, data_rec TEXT, condiz INTEGER NOT NULL, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE scatti(id_scatto INTEGER PRIMARY KEY, cod_tecnico TEXT, data_rec TEXT,
  rotation INTEGER, geom BLOB NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE foto_campo(se_row_id INTEGER PRIMARY KEY, istatp INTEGER, nome_foto TEXT,
  rotation INTEGER, geom BLOB NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE schede_vino(iden_sche INTEGER PRIMARY KEY, data_camp TEXT, codi_tecn TEXT,
  codi_ente INTEGER, data_iniz TEXT, sest_traf INTEGER, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL, stat_colt INTEGER, sest_sufi INTEGER,
  pali_test INTEGER, pali_tess INTEGER, dist_pali INTEGER, tipo_fili INTEGER,
  pres_anco INTEGER, tipo_irri INTEGER, vera_form_alle INTEGER, form_alle INTEGER,
  vari_uvaa INTEGER, vari_acce INTEGER, dens_cepp INTEGER, tipo_colt INTEGER,
  giac_terr INTEGER, tipo_lavo INTEGER, pali_usat INTEGER, fili_usat INTEGER, codi_doma TEXT,
  nume_appe INTEGER, scaduta INTEGER NOT NULL DEFAULT 0);
CREATE TABLE suolo_continuo(id_suolo INTEGER PRIMARY KEY, codice INTEGER, geom BLOB NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE gis_params(variabile TEXT PRIMARY KEY, valore TEXT NOT NULL);
CREATE TABLE ortofoto(id_path INTEGER PRIMARY KEY, descrizione TEXT NOT NULL,
  anno INTEGER NOT NULL, tile_path TEXT NOT NULL);
CREATE TABLE ortofoto_file(id_path INTEGER NOT NULL, id_foglio INTEGER NOT NULL,
  file TEXT NOT NULL, PRIMARY KEY(id_path, id_foglio));
CREATE TABLE strade(id_strada INTEGER PRIMARY KEY, id_foglio INTEGER NOT NULL,
  nome TEXT NOT NULL, geom BLOB NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE tolmunar(id_particella INTEGER NOT NULL, unar INTEGER NOT NULL,
  tipo_unar INTEGER NOT NULL, gruppo INTEGER, area INTEGER, area_serv INTEGER,
  sesto_su_fila INTEGER, sesto_tra_file INTEGER, num_ceppi INTEGER, anno_impi INTEGER,
  forma_all TEXT, flag_irri INTEGER, cod_dest_prod INTEGER, cod_tipo_colt INTEGER,
  cod_varieta TEXT, num_pian_prod INTEGER, cod_tipo_vari INTEGER, campagna INTEGER,
  cod_tipo_vign INTEGER, tipo_impi INTEGER, iden_regi TEXT, supplementari INTEGER,
  prog_poligono INTEGER, PRIMARY KEY(id_particella, unar));
CREATE TABLE unar_suolo(id_particella INTEGER NOT NULL, prog_poligono INTEGER NOT NULL,
  gruppo INTEGER NOT NULL, cod_varieta INTEGER, area_colt REAL NOT NULL, geom BLOB NOT NULL,
  PRIMARY KEY(id_particella, prog_poligono));
CREATE TABLE unar_piante(id_particella INTEGER NOT NULL, prog_poligono INTEGER NOT NULL,
  cod_varieta INTEGER, nume_pian INTEGER NOT NULL, geom BLOB NOT NULL,
  PRIMARY KEY(id_particella, prog_poligono));
)sql";

}  // namespace

bool create_entity_tables(gis_database& db) {
  // The window services read the tables' R-trees from the first row on.
  std::string why;
  return db.exec(kEntitySchema) && add_table_indexes(db, why);
}

}  // namespace gisserver
