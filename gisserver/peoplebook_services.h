// The registry program's services (application "vonk_manager"): the person
// associated with a user, the registry's persons, a user's card and the
// dissociation of a user from his person, over three tables of their own:
//   pb_soggetti      the persons: their key SOGGETTO, tax code, names, birth,
//                    residence, domicile and contacts
//   pb_associazioni  user -> person (at most one person per user)
//   pb_schede        user -> card (contacts)
//   pb_comuni, pb_cap, pb_vie, pb_tipi_vie  municipalities (code, name,
//                    province, postal code), postal codes by address,
//                    streets by municipality, street types
//
// Parameters are decoded strictly (strict_params.h):
//   t              TrovaAssociazioneUtenteAnagrafica (user): SOGGETTO
//                  string(16), one row when associated
//   t,i,t,i,t,i    ElencoSoggettiAnagrafici: (surname, empty flag), (name,
//                  empty flag), (person key or tax code, empty flag); a
//                  pair whose flag is 1 does not filter; surname and name
//                  match as prefixes, the key exactly
//   t              GetSchedaUtente (user): the card's nine contacts
//   t | tt kind 2  DissociaUtenteAnagrafica (user[, tax code]): the user's
//                  association, only with that person when a tax code comes
//   tt kind 2      AssociaUtenteAnagrafica (user, tax code or person key):
//                  refused while the user has a person, and for a person
//                  associated with another user
//   t*26 kind 2    insert_soggetto, update_soggetto (the key last); dates
//                  come "DD/MM/YYYY", municipality names follow the codes.
//                  Inserting needs kRightWrite or kRightRegistry; updating
//                  another person than the user's own needs kRightRegistry
//   ttt kind 2     insert_via (code, type, street), kept once; needs
//                  kRightWrite or kRightRegistry
//   t*11 kind 2    AggiornaSchedaUtente (user, nine contacts, user)
//   t              getCAPfromComune (name): CAP
//   titi           elenco_comuni (province, flag, name, flag)
//   t              elenco_cap (address)
//   tititi         elenco_vie (municipality, flag, type, flag, street, flag)
//   (none)         get_tipi_vie: PREFISSO
//   (none)         leggi_parametri_sso: name, VALUE of the password rules
//   ttt kind 2     change_password (target user, new password, session
//                  user): only one's own password, unless the user holds
//                  kRightRegistry; refusals 20101 (not allowed), 20102
//                  (no such user), 20103 (the rules), 20104 (the password
//                  he has)
//   (none)         esporta_soggetti ... esporta_vie: a registry table
//   t kind 2       SvuotaImportLog (user): forgets the user's import counts
//   [i]*[t..] kind 4  importa_soggetti ... importa_vie: mode (0 append,
//                  1 replace), then per line its key texts, its fields and
//                  the user; needs kRightRegistry. Append skips lines whose
//                  key the table holds; a malformed line refuses it whole.
//   tt             QuantiRecordsImportati (table code, user): N, the lines
//                  the user's last import of that table stored
// The registry tables the export and import move (pb_reg_*, one column per
// field of their CSV files, texts as they come) stand beside the program's
// working tables above and do not change them.
// Names and addresses match as LIKE prefixes built from the bound text
// (its own wildcards taken literally).
// A user value must be the session's own user: nobody reads or changes the
// association or card of another. Texts are bound as SQL parameters.
//
// Not thread-safe: called under the protocol engine's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

inline constexpr const char* kPeoplebookPersonColumns =
    "COGNOME string,NOME string,CF_SOGGETTO string(16),SESSO string(1),DATA_NASCITA string(8),"
    "COMU_NASCITA string,DENOCOMU_NASCITA string,PROV_NASCITA string,CAP_NASCITA string,"
    "COMU_RESIDENZA string,DENOCOMU_RESIDENZA string,PROV_RESIDENZA string,CAP_RESIDENZA string,"
    "TIPOVIA_RESIDENZA string,VIA_RESIDENZA string,NCIV_RESIDENZA string,"
    "COMU_DOMICILIO string,DENOCOMU_DOMICILIO string,PROV_DOMICILIO string,CAP_DOMICILIO string,"
    "TIPOVIA_DOMICILIO string,VIA_DOMICILIO string,NCIV_DOMICILIO string,EMAIL string,"
    "CELLULARE string,TEL_CASA string,TEL_UFFICIO string,FAX string,SITOWEB string,MSN string,"
    "SKYPE string,URL string";

// The right to change other users' passwords and to import the registry.
inline constexpr int32_t kRightRegistry = 64;

using peoplebook_action = service_result (*)(gis_database& db, const strict_params& p,
                                             const std::string& user, int32_t rights);

// The strict action of that name (entity_services.h), or null.
peoplebook_action find_peoplebook_action(std::string_view name);

// Makes the three tables when missing and puts the services above into the
// catalogue of `application`; false with the database's error.
bool put_peoplebook_services(gis_database& db, const std::string& application);

}  // namespace gisserver
