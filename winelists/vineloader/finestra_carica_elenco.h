// FinestraCaricaElenco (window 133, "Vineloader"): the wine list loader's
// one window. It shows the loader's login first (a user who leaves ends
// the program), lets only users whose software on the server includes
// VINELOADER go on, and fills the server's wine parcel table for a work
// list chosen with the browser:
//   method 1 ("Carica" of the file group) reads the chosen CSV file
//     (parcel_csv.h), checks and decodes each row on the server (skipping
//     a bad or undecodable row only when the user says so; a "No" aborts
//     and sends nothing), leaves out parcels already in the table unless
//     the table is to be emptied first, empties it (only once the whole
//     file was read) when "Svuota tabella..." is on, and sends every
//     parcel in one insert;
//   method 2 asks the server to process the work list (processa_elenco).
// The CSV file chosen is kept as file_selezionato under the user key.
//
// Every request carries program_caption() and waits for its reply; the
// server shows its own errors. UI thread only; method 1 runs inside its
// button handler, its questions modal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/controls/image_button.h"
#include "client/controls/label.h"
#include "platform/ui/dialog.h"
#include "winelists/vineloader/html_logger.h"

namespace velmo {

// "(numero stimato di record da caricare: N)" for a file of `size` bytes:
// about 22 bytes a record, cut down to a multiple of ten.
std::string record_estimate(double size);

class FinestraCaricaElenco : public platform::ui::Dialog {
 public:
  explicit FinestraCaricaElenco(platform::ui::Wnd* parent = nullptr);
  ~FinestraCaricaElenco() override;

  bool loading_busy = false;
  bool empty_table_first = false;
  std::string last_csv_file;
  std::unique_ptr<HtmlLogger> html_log;

  void OnBnClickedSeleziona();
  void OnBnClickedScegliElenco();
  void OnBnClickedSvuota();
  void OnBnClickedCarica();
  void OnBnClickedCaricaElenco();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  bool user_has_loader_right();
  void ShowFileInfo();
  void AbortLoad();

  CImageButton seleziona_{image_button_form::kWhiteMask};
  CImageButton carica_{image_button_form::kWhiteMask};
  CImageButton carica_elenco_{image_button_form::kWhiteMask};
  CImageButton svuota_{image_button_form::kWhiteMask};
  CLabel file_;
  CLabel info_file_;
  CLabel stato_1_;
  CLabel stato_2_;
};

}  // namespace velmo
