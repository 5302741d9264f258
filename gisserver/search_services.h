// The cadastral search services of the main program's municipality and
// sheet search dialogs, over a catalogue of municipality codes, sections
// and sheet numbers of their own (tables cata_comuni, cata_sezioni,
// cata_fogli), and the demo's content of it.
//
//   ricerca_comu_codice   t pattern             ID_COMUNE, COD_COMUNE, NOME
//   ricerca_comu_nome     t pattern             (the same)
//   ricerca_sezioni       t code                SEZIONE, NOME, ID_SEZIONE
//   ricerca_fogli         t code, t section     foglio
//   foglio_from_literals  t code, t section, i sheet
//                                               ID_COMUNE, ID_FOGLIO, SEZIONE, FOGLIO
//
// Layouts as strict_params.h. A pattern is the user's text with the
// client's "%" around it: it is bound as the right side of LIKE (so "%"
// and "_" are wildcards, ASCII letters match in any case) and never becomes
// SQL. Codes and sections are matched whole, ASCII letters in any case; a
// section of one blank is a section like any other.
//
// Demo: Valdoliva (id 1, code V001) with the sections " " (sheet 1) and
// "A" (sheet 2), the demo's two sheets; Montefalcò (id 2, code M140) with
// the section " " and sheets 1 to 3 (ids 201-203), which are only in the
// catalogue: they have no outline or parcels.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// Creates and fills the catalogue tables and registers the five services
// for `application`; false with the database's error.
bool put_search_demo(gis_database& db, const std::string& application);

}  // namespace gisserver
