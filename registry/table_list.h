// What the export and import dialogs share: the six registry tables (their
// labels, which name the CSV files, the services and the import's table
// codes and field counts), the look of their check-box lists and the
// highlight of the table at work. UI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "client/controls/report_ctrl.h"

namespace velmo {

struct registry_table {
  const char* label;  // "Soggetti": the file "Soggetti.csv"
  const char* export_service;
  const char* import_service;
  const char* code;  // of "QuantiRecordsImportati"
  size_t fields;
};

inline constexpr std::array<registry_table, 6> kRegistryTables = {{
    {"Soggetti", "esporta_soggetti", "importa_soggetti", "SOGG", 28},
    {"Schede utente", "esporta_schede_utente", "importa_schede_utente", "SCHEDE", 10},
    {"Profili utente", "esporta_profili_utente", "importa_profili_utente", "PROFILI", 2},
    {"Comuni", "esporta_comuni", "importa_comuni", "COMU", 12},
    {"CAP", "esporta_cap", "importa_cap", "CAP", 4},
    {"Vie", "esporta_vie", "importa_vie", "VIE", 3},
}};

// Header sorting off, several rows checked at once, full-row selection,
// check boxes and sub-item images.
void set_table_list_style(CReportCtrl& list);
// Every cell white with black text.
void reset_table_colours(CReportCtrl& list);
// `row` black with white text, the selection mark, selected, focused and
// shown.
void highlight_table_row(CReportCtrl& list, int row);
void check_all_rows(CReportCtrl& list, bool on);

}  // namespace velmo
