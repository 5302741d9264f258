#include "gisserver/table_indexes.h"

#include <sqlite3.h>

#include <cctype>

#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

struct table_index {
  const char* table;
  const char* columns;  // as in CREATE INDEX, comma-separated
};

// Column lists a primary key already leads are not repeated here. Services that compare CAST(id_lav
// AS TEXT) with a text parameter find it by an index on that expression.
constexpr table_index kIndexes[] = {
    {"fogli", "id_comune"},
    {"particelle", "id_foglio"},
    {"particelle", "comune, particella"},
    {"suolo", "id_particella"},
    {"piante", "id_particella"},
    {"suolo_storico", "id_particella"},
    {"piante_storico", "id_particella"},
    {"suolo_storico", "id_salvataggio"},
    {"piante_storico", "id_salvataggio"},
    {"overlay_storico", "id_salvataggio"},
    {"overlay_elementi", "ovr_id"},
    {"overlay_elementi", "id_ilo"},
    {"overlay_particelle", "id_particella"},
    {"overlay_particelle", "pkid"},
    {"overlay_particelle", "id_salvataggio"},
    {"salvataggi_particelle", "id_particella"},
    {"particelle_lavorate", "id_particella"},
    {"particelle_lavorate", "id_lav"},
    {"lavorazione_particelle", "id_particella"},
    {"lavorazione_particelle", "CAST(id_lav AS TEXT)"},
    {"lavorazioni", "utente"},
    {"lavorazioni", "CAST(id_lav AS TEXT)"},
    {"lavori", "utente, anno"},
    {"edit_locks", "rilasciato"},
    {"isole", "id_foglio"},
    {"isole", "provincia, anno"},
    {"elenco_isole", "id_ilo"},
    {"elenco_isole", "id_lav"},
    {"sospensioni", "id_lav"},
    {"strade", "id_foglio"},
    {"segnalazioni", "id_foglio"},
    {"cxf_mappe", "id_foglio"},
    {"cxf_particelle", "id_cxf"},
    {"calibrazioni", "id_cxf"},
    {"cali_punti", "id_cali"},
    {"ortofoto_file", "id_foglio"},
    {"cata_fogli", "id_comune"},
    {"cata_sezioni", "id_comune"},
    {"cata_comuni", "cod_comune COLLATE NOCASE"},
    {"comuni_provincia", "id_prov"},
    {"tvlt_dich_particelle", "CAST(id_lav AS TEXT)"},
    {"tvlt_dich_colture", "CAST(id_lav AS TEXT)"},
    {"vino_particelle", "id_lav"},
    {"vino_particelle", "cod_nazionale"},
    {"vino_caricate", "id_particella"},
    {"vino_comuni", "cod_prov"},
};

// The map's tables found by a window: an R-tree of their boxes, TABLE_boxes
// (id = the table's rowid, its integer primary key), kept by triggers. Its
// boxes are SQLite's 32-bit ones, rounded outwards: a window query asks it
// for candidates and tests the table's own box after.
constexpr const char* kBoxTables[] = {
    "particelle", "suolo",        "piante", "sospensioni", "overlay_elementi", "suolo_continuo",
    "isole",      "gps_poligoni", "scatti", "foto_campo",  "schede_vino",      "terreno_triangoli",
};

bool has_table(gis_database& db, const char* table) {
  statement st(db.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  st.bind(1, std::string(table));
  return st.step() == SQLITE_ROW;
}

// ix_TABLE_COLUMN_COLUMN..., other characters of the columns as "_".
std::string index_name(const table_index& ix) {
  std::string name = std::string("ix_") + ix.table + "_";
  for (const char* c = ix.columns; *c; ++c) {
    const bool word = std::isalnum(static_cast<unsigned char>(*c)) || *c == '_';
    if (word) name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    else if (name.back() != '_') name += '_';
  }
  if (name.back() == '_') name.pop_back();
  return name;
}

// The R-tree of a table, its triggers, and (when the R-tree is new) the
// boxes of the rows it already holds. A box with its corners swapped is
// kept in order; a row without a box is never in a window.
std::string box_tree_sql(const std::string& t, bool fill) {
  const std::string box =
      "min(NEW.minx, NEW.maxx), max(NEW.minx, NEW.maxx), "
      "min(NEW.miny, NEW.maxy), max(NEW.miny, NEW.maxy)";
  const std::string has_box =
      "NEW.minx IS NOT NULL AND NEW.maxx IS NOT NULL AND NEW.miny IS NOT NULL AND "
      "NEW.maxy IS NOT NULL";
  std::string sql = "CREATE VIRTUAL TABLE IF NOT EXISTS " + t +
                    "_boxes USING rtree(id, minx, maxx, miny, maxy);\n"
                    "CREATE TRIGGER IF NOT EXISTS " +
                    t + "_boxes_insert AFTER INSERT ON " + t + " WHEN " + has_box +
                    " BEGIN INSERT OR REPLACE INTO " + t + "_boxes VALUES(NEW.rowid, " + box +
                    "); END;\n"
                    "CREATE TRIGGER IF NOT EXISTS " +
                    t + "_boxes_update AFTER UPDATE ON " + t + " BEGIN DELETE FROM " + t +
                    "_boxes WHERE id = OLD.rowid; INSERT INTO " + t + "_boxes SELECT NEW.rowid, " +
                    box + " WHERE " + has_box +
                    "; END;\n"
                    "CREATE TRIGGER IF NOT EXISTS " +
                    t + "_boxes_delete AFTER DELETE ON " + t + " BEGIN DELETE FROM " + t +
                    "_boxes WHERE id = OLD.rowid; END;\n";
  if (fill) {
    std::string old_box = box, old_has = has_box;
    for (std::string* text : {&old_box, &old_has})
      for (size_t at; (at = text->find("NEW.")) != std::string::npos;) text->erase(at, 4);
    sql += "INSERT INTO " + t + "_boxes SELECT rowid, " + old_box + " FROM " + t + " WHERE " +
           old_has + ";\n";
  }
  return sql;
}

}  // namespace

bool add_table_indexes(gis_database& db, std::string& why) {
  for (const table_index& ix : kIndexes) {
    if (!has_table(db, ix.table)) continue;
    const std::string sql =
        "CREATE INDEX IF NOT EXISTS " + index_name(ix) + " ON " + ix.table + "(" + ix.columns + ")";
    if (!db.exec(sql)) {
      why = db.error() + " (" + sql + ")";
      return false;
    }
  }
  for (const char* table : kBoxTables) {
    if (!has_table(db, table)) continue;
    const std::string tree = std::string(table) + "_boxes";
    const std::string sql = "SAVEPOINT box_tree;\n" +
                            box_tree_sql(table, !has_table(db, tree.c_str())) + "RELEASE box_tree;";
    if (!db.exec(sql)) {
      why = db.error() + " (" + tree + ")";
      db.exec("ROLLBACK TO box_tree; RELEASE box_tree");
      return false;
    }
  }
  return true;
}

}  // namespace gisserver
