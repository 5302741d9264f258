#include "registry/message_catalogue.h"

namespace velmo {

namespace {

struct message_entry {
  const char* key;
  const char* text;
};

constexpr message_entry kMessages[] = {
    {"insert_err", "Errore in fase di inserimento"},
    {"update_err", "Errore in fase di aggiornamento"},
    {"select_row", "Selezionare un elemento"},
    {"cognome_vuoto", "Campo cognome vuoto"},
    {"nome_vuoto", "Campo nome vuoto"},
    {"cf_vuoto", "Campo codice fiscale vuoto"},
    {"img_non_trovata", "L'immagine da caricare non esiste o non \xE8 stata trovata"},
    {"img_format_not_valid", "Formato immagine non valido (diverso da bmp, jpg, png e gif)"},
    {"download_img_error", "Errore in fase di scaricamento dell'immagine personale dal web"},
    {"url_vuoto", "Nessun indirizzo web specificato"},
    {"download_immagine_annullato", "Scaricamento immagine annullato"},
    {"fileLogNotExists", "Il file di log non \xE8 stato trovato o non esiste"},
    {"fileLogNotDel", "Il file di log non \xE8 stato cancellato correttamente"},
    {"fileLogDel", "Il file di log \xE8 stato cancellato"},
    {"conf_dissoc", "Confermi la dissociazione tra utente e anagrafica?"},
    {"change_pwd_conf", "Conferma il cambio password"},
    {"change_pwd_exit", "Annulla il cambio password"},
    {"change_pwd_ok", "Cambio password eseguito con successo"},
    {"change_pwd_error", "Errore in fase di cambio password"},
    {"insert_new_pwd", "Digitare la nuova password"},
    {"repeat_new_pwd", "Ripetere la nuova password"},
    {"change_pwd_20101", "Non hai i privilegi sufficienti per operare sull'utente selezionato"},
    {"change_pwd_20102", "Nomeutente scaduto"},
    {"change_pwd_20103", "La password non rispetta le regole sulla struttura della passwrod"},
    {"change_pwd_20104", "La nuova password deve essere diversa dalla vecchia passwrod"},
    {"pwd_different_user", "Password diversa dal nome utente"},
    {"insert_one_uppercase_letter", "La password deve contenere almeno una lettera maiuscola"},
    {"insert_one_lowercase_letter", "La password deve contenere almeno una lettera minuscola"},
    {"insert_one_letter", "La password deve contenere almeno una lettera"},
    {"insert_one_number", "La password deve contenere almeno un numero"},
    {"insert_one_symbol",
     "La password deve contenere almeno un simbolo diverso da numeri e lettere"},
    {"ins_pwd_x_size", "La password deve essere lunga almeno "},
    {"pwd_is_equals", "Le password digitate devono coincidere"},
    {"ctrl_pwd_error", "Attenzione: le passwords digitate non sono valide!!!"},
    {"conf_canc", "Confermi la cancellazione?"},
    {"conf_copy", "Confermi la copia dei dati della residenza sui dati del domicilio?"},
    {"valorizza_almeno1param", "Valorizzare almeno un parametro"},
    {"valorizzaComuOppureIndirizzo",
     "Inserire almeno le prime due lettere del comune o dell'indirizzo"},
    {"valorizzaPrimiCaratteriIndirizzo", "Inserire almeno le prime due lettere dell'indirizzo"},
    {"no_item_selected", "Devi selezionare un elemento"},
    {"ErroreAssociazione", "L'associazione con il soggetto anagrafico non \xE8 andata a buon fine"},
    {"DissociazioneKO",
     "La dissociazione tra utente corrente e soggetto anagrafico non \xE8 andata a buon fine"},
    {"comu_nasc_empty", "Selezionare il comune di nascita"},
    {"cap_nasc_empty", "Selezionare il CAP del comune di nascita"},
    {"data_nasc_is_now", "La data di nascita \xE8 maggiore/uguale alla data corrente"},
    {"exportError", "Nessun campo trovato"},
    {"export_ok", "Esportazione completata"},
    {"export_errors", "Esportazione completata con errori"},
    {"import_ok", "Importazione completata"},
    {"all_data_copy_to_clipboard",
     "Tutti i dati della scheda anagrafica sono stati copiati negli appunti"},
    {"folder_src_not_exists", "La cartella sorgente non esiste o non \xE8 stata trovata"},
    {"folder_dest_not_exists", "La cartella di destinazione non esiste o non \xE8 stata trovata"},
    {"ConnStrNotFound",
     "Attenzione: nel registro di sistema non \xE8 presente la stringa di connessione"},
    {"ERROR_INIT_CORE", "ERRORE INIZIALIZZAZIONE TARNO CORE"},
    {"get_context_error", "Errore in fase di caricamento dati"},
    {"service_request_error", "Errore in fase di richiesta del servizio"},
    {"service_execute_error", "Errore in fase di esecuzione del servizio"},
    {"service_not_found", "Il servizio non esiste o non \xE8 stato trovato"},
    {"params_request_error", "Errore in fase di richiesta dei parametri di output"},
    {"no_corrisp_scheda_anagrafica", "Nessuna corrispondenza con la scheda anagrafica"},
    {"url_non_valido", "Indirizzo web non valido"},
};

}  // namespace

void fill_message_catalogue(settings_store& catalogue) {
  for (const message_entry& m : kMessages) catalogue.set(m.key, m.text, kGlobalSection);
}

}  // namespace velmo
