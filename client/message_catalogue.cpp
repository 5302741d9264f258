#include "client/message_catalogue.h"

#include "platform/base/codepage.h"

namespace velmo {

namespace {

const catalogue_entry kEntries[] = {
    {"login", "login", "Fai login per iniziare"},
    {"login", "aborted", "Fase di login annullata"},
    {"login", "noAnno", "Per entrare in editing è necessario selezionare un anno di lavoro"},
    {"login", "noElLav",
     "Per entrare in editing è necessario selezionare un elenco di lavorazione"},
    {"scegli_dlg", "caption_lavoro", "Lavori associati all'utente corrente"},
    {"scegli_dlg", "caption_anno", "Anni di lavorazione associati all'utente corrente"},
    {"scegli_dlg", "caption_elenco", "Elenchi di lavorazione associati all'utente corrente"},
    {"scegli_dlg", "caption_tecnico", "Elenco tecnici elenco di lavorazione corrente"},
    {"scegli_dlg", "caption_data_campo", "Data di controllo in campo"},
    {"err_server", "incompatible",
     "Il server al quale si tenta di connettersi non è compatibile con questa applicazione"},
    {"err_server", "connection", "Errore in fase di connessione al server remoto\nCodice errore: "},
    {"err_server", "uidpwd", "Nome utente/password errato"},
    {"err_server", "noservice", "Il server non riconosce il servizio richiesto"},
    {"err_server", "version",
     "Il server è troppo 'recente' per il client corrente, è necessario aggiornare il software."},
    {"err_server", "no_plugin_connection",
     "La connessione richiesta dal plugin non risulta attiva"},
    {"GLOBAL", "lbl_figlia", "Figlia"},
    {"GLOBAL", "lbl_madre", "Madre"},
    {"GLOBAL", "lbl_particella", "Particella"},
    {"GLOBAL", "lbl_foglio", "Foglio"},
    {"GLOBAL", "lbl_suolo", "Suolo"},
    {"GLOBAL", "lbl_piante", "Piante"},
    {"GLOBAL", "lbl_refresh", "Refresh"},
    {"GLOBAL", "lbl_error", "Attenzione"},
    {"GLOBAL", "lbl_Nothing", "Nessuno"},
    {"GLOBAL", "lbl_number", "Numero"},
    {"GLOBAL", "zero_result", "Nessun risultato"},
    {"GLOBAL", "lbl_Working", "Funzione in corso di implementazione"},
    {"GLOBAL", "lbl_info", "Informazione"},
    {"GLOBAL", "non_hai_salvato", "Non hai salvato"},
    {"GLOBAL", "info_misura", "Superficie mq: #SUP#\nPerimetro m: #PER#"},
    {"lookup_dialog", "multisel_error", "Selezionare un solo elemento della lista"},
    {"ortofoto", "err_extension",
     "L'ortofoto non è caricabile poiché supera l'estensione massima richiesta"},
    {"stampe", "create_tvv2_folder", "Verrà creata la cartella: "},
    {"info_edit", "controllo_nomodi",
     "Non è stata effettuata alcuna modifica sul suolo. Se si procede si confermerà la situazione "
     "precedente. Si desidera continuare?"},
    {"info_edit", "controllo_condiz",
     "Ci sono isole che richiedono condizionalità, hai fatto i dovuti controlli?"},
    {"info_edit", "controllo_scomponi", "Vuoi salvare il risultato della scomposizione?"},
    {"info_edit", "no_418",
     "La scomposizione non genera alcun poligono 418, operazione interrotta"},
    {"info_edit", "vuoi_lavorare", "Vuoi marcare la particella come lavorata?"},
    {"info_edit", "extern_modify",
     "Ci sono dei poligoni suolo modificati esterni alle isole campione\nTutti i poligoni esterni "
     "verranno scartati, e verrà mantenuta solo la parte interna alle isole campione.\nSi desidera "
     "continuare?"},
    {"info_edit", "no_piante_sel",
     "Non sono state selezionate piante, andranno impostate manualmente per ciascuna unar creata "
     "su particella, vuoi continuare ugualmente?"},
    {"info_edit", "delta_part", "La particella corrente ha delta foto impostato, vuoi applicarlo?"},
    {"info_edit", "part_elenco", "Le part. non presenti in elenco lav.\nsono escluse dall'editing"},
    {"error_edit", "err_esci", "Uscire dalla fase di editing grafico"},
    {"error_edit", "err_no_collegamento",
     "L'unar non è stata collegata ad alcun poligono, vuoi continuare?"},
    {"error_edit", "err_lock", "Lock spaziale non impostato"},
    {"error_edit", "err_codice", "Colturale non valido"},
    {"error_edit", "err_part_sovrapposte", "Particelle sovrapposte"},
    {"error_edit", "err_superficie_part", "Particelle incomplete o suolo sovrapposto"},
    {"error_edit", "err_ovr_codice", "Poligoni overlay senza codice"},
    {"error_edit", "err_codice_suolo",
     "Esistono poligoni suolo aventi codice colturale non valido"},
    {"error_edit", "err_codice_piante",
     "Esistono gruppi di piante aventi codice colturale non valido"},
    {"error_edit", "err_codice_tipo_isola",
     "Esistono poligoni suolo aventi codice non-accoppiato su isole accoppiate"},
    {"calib", "prendi_punto", "Prendi punto di calibrazione"},
    {"error_edit", "scegli_isole",
     "Per entrare in editing è necessario selezionare esplicitamente le isole da editare"},
    {"error_edit", "sceglio_ortofoto",
     "Per entrare in editing è necessario selezionare esplicitamente una annualità ortofoto"},
    {"error_edit", "seleziona_suolo", "Selezionare almeno un poligono suolo"},
    {"error_edit", "seleziona_fotocampo", "Selezionare una particella e un punto di scatto"},
    {"error_edit", "shift_foto_1", "Primo punto sulla foto da shiftare"},
    {"error_edit", "shift_foto_2", "Secondo punto sulla foto da shiftare"},
    {"error_edit", "punto_scatto", "Indicare punto di scatto"},
    {"error_edit", "seleziona_piante", "Selezionare almeno un gruppo di piante"},
    {"error_edit", "scelgi_codice", "Selezionare almeno un poligono"},
    {"error_edit", "solo_una_particella", "Selezionare una e una sola particella"},
    {"error_edit", "solo_un_suolo", "Selezionare uno e un solo pol. suolo"},
    {"error_edit", "solo_una_isola", "Selezionare una e una sola isola"},
    {"error_edit", "nessun_poligono",
     "Nessun poligono suolo da scomporre, verificare che l'unità selezionata sia collegata ad un "
     "poligono suolo 410"},
    {"error_edit", "seleziona_particella", "Selezionare almeno una particella"},
    {"error_edit", "seleziona_solo_pianta", "Selezionare uno e un solo gruppo di piante"},
    {"error_edit", "scelgi_overlay", "Selezionare un layer di tipo overlay"},
    {"error_edit", "seleziona_pol_overlay", "Selezionare almeno un poligono"},
    {"error_edit", "load_layer", "Il layer non è stato caricato: "},
    {"error_edit", "perdi_tutto",
     "Sei in editing, perdi le modifiche fatte sul layer\nVuoi continuare?"},
    {"error_edit", "non_attiva", "Questa funzione di editing non è attiva"},
    {"error_edit", "unar_suolo_esiste",
     "Il tipo di unità arborea che si sta creando esiste già sulle particelle evidenziate in "
     "lista, si vuole procedere ugualmente?"},
    {"error_edit", "canc_unar", "Procedo cancellando le untià arboree selezionate?"},
    {"error_edit", "no_unar", "Nessuna unar collegata al poligono corrente"},
    {"error_edit", "no_410", "Il poligono selezionato non è di tipo 410 VINO"},
    {"varcat", "figlie_exists", "Per chiudere la variazione queste particelle devono esistere :"},
    {"error_edit", "err_extend_lock",
     "I poligoni modificati si estendono oltre all'area di lock.\nAltri utenti hanno modificato "
     "l'area esterna al lock corrente.\n\nPer evitare problemi di concorrenza, sarà possibile "
     "salvare solo le particelle completamente contenute nell'area di lock.\n\nVuoi continuare?"},
    {"err_lav_part", "error_caption", "Errore salvando la lavorazione per particella"},
    {"err_lav_part", "error_1",
     "Limite particella non definito\nAssicurarsi di aver acceso il layer 'particelle'"},
    {"err_lav_part", "error_2",
     "Limite suolo non definito\nAssicurarsi di aver acceso il layer 'suolo'"},
    {"err_lav_part", "error_3",
     "Suolo incompleto sulla particella\nAssicurarsi di aver acceso il layer 'suolo'"},
    {"err_lav_part", "error_4", "Poligoni suolo all'interno della particella sovrapposti"},
    {"err_lav_part", "error_5", "Suolo incompleto sulla particella"},
    {"unar_dettaglio", "superficie",
     "La superficie dell'unità arborea verrà presa dal poligono suolo selezionato"},
    {"warning", "area_in_lock",
     "Area già bloccata dall'utente #UTENTE# in data #DATA#.\nPuoi sbloccarla da menu inserendo "
     "come ID #ID#.\n\nPer comodità l'ID è stato copiato negli appunti."},
    {"warning", "entra_edit", "Non sei in fase di editing!"},
    {"warning", "err_salva_rilievo", "Salvataggio rilievo non riuscito!"},
    {"warning", "err_archivia_rilievo", "Archiviazione rilievo non riuscita!"},
    {"warning", "err_sel_rilievo", "Selezionare uno e un solo rilievo!"},
    {"warning", "err_sel_multi_rilievo", "Selezionare uno o più rilievi!"},
    {"warning", "err_tecn_rilievo", "Il tecnico è obbligatorio!"},
    {"warning", "err_sesto_rilievo", "Il sesto tra file dev'essere maggiore di 0!"},
    {"warning", "err_data_campo_vuota",
     "Le particelle selezionate richiedono il rilievo di campo, utilizzare il menu lavorazione per "
     "attivarlo."},
    {"warning", "err_data_campo_impostata",
     "Le particelle selezionate NON richiedono il rilievo di campo, utilizzare il menu lavorazione "
     "per disattivarlo."},
    {"info", "info_unar_ok", "Generazione unità arboree completata!"},
    {"warning", "err_unar_fail",
     "Si è verificato un errore durante la generazione delle unità arboree!"},
    {"info", "info_canc_unar_ok", "Cancellazione unità arboree completata!"},
    {"warning", "err_canc_unar_fail",
     "Si è verificato un errore durante la cancellazione delle unità arboree!"},
    {"warning", "err_avvio_editing",
     "Impossibile attivare la fase di editing a causa di un errore.\nRiprovare in un secondo "
     "momento."},
};

}  // namespace

std::span<const catalogue_entry> catalogue_entries() { return kEntries; }

void fill_message_catalogue(settings_store& store) {
  for (const catalogue_entry& e : kEntries)
    store.set(e.key, platform::utf8_to_cp1252(e.text), e.section);
}

}  // namespace velmo
