// AddEditSoggetto (dialog 509): the logged-in user creates a person of the
// registry ("insert_soggetto") or modifies the one associated with him
// ("update_soggetto"), picking birth place, residence and domicile through
// the postal searches; new streets go to the server with "insert_via".
//
// The record holds the person's 32 texts in kPersonFields order; after a
// creation its tax code is the one saved. The tax code is checked only on
// creation: in modification it is the key and cannot be edited. UI thread
// only.
#pragma once

#include <array>
#include <string>

#include "client/controls/image_button.h"
#include "platform/ui/dialog.h"

namespace velmo {

class profile_context;

inline constexpr size_t kPersonFieldCount = 32;
extern const std::array<const char*, kPersonFieldCount> kPersonFields;

class AddEditSoggetto : public platform::ui::Dialog {
 public:
  AddEditSoggetto(profile_context& context, platform::ui::Wnd* parent);
  bool creation = true;
  std::array<std::string, kPersonFieldCount> record;
  // The record's index of a field name, or -1.
  static int field_index(const char* name);
  std::string& at(const char* name) { return record[field_index(name)]; }

  void OnComune(int32_t id);
  void OnCap(int32_t id);
  void OnVia(int32_t id);
  void OnCancella(int32_t id);
  void OnCopiaResidenza();
  void OnSitoWeb();
  void OnApriImmagine();
  void OnScaricaImmagine();
  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  std::string Field(int32_t id, bool upper = false) const;
  void SetField(int32_t id, const std::string& text);
  void AddStreet(int32_t code, int32_t type, int32_t street);

  profile_context& context_;
  CImageButton copy_, clear_birth_, clear_residence_, clear_domicile_, site_, open_image_,
      download_;
};

}  // namespace velmo
