#pragma once
// The two forms the job order may sit in, as optional interfaces: the holder's order form
// and the application's active form. Either may be absent; a member a form lacks is none.
#include <optional>
#include <string>

#include "base/date.h"
#include "base/value.h"

namespace dilna {

// The order form that holds the object.
class HolderForm {
 public:
  virtual ~HolderForm() = default;
  virtual std::optional<bool> lTriditPolozky() const { return {}; }
  virtual std::optional<bool> lDph_polozkove() const { return {}; }
  virtual Text name() const { return {}; }  // "FRMZAKAZKY" for the order form
};

// A new order being made from another one, whose equipment it may copy.
struct NewOrderSource {
  Text czak;
  int iKopirovatVybavu = 0;  // 1: copy the equipment
};

// The application's active form.
class ActiveForm {
 public:
  virtual ~ActiveForm() = default;
  virtual std::optional<bool> lArchiv() const { return {}; }
  virtual std::optional<bool> lPodporaZnacky_9() const { return {}; }
  virtual std::optional<NewOrderSource> oNovaZakazka() const { return {}; }
  virtual std::optional<Date> dKampanMusiKoncitNejdrive() const { return {}; }
  virtual Text ident_oblast() const { return {}; }  // "TVORBA ZAKAZKY" while an order is made
  // The popup line to stand on after a bill: a line id (number) or a section letter (text).
  virtual Value c_polozky_id() const { return {}; }
  // Remembers the popup line the list stood on, for the next bill; a form without a numeric
  // c_polozky_id ignores it.
  virtual void set_c_polozky_id(Int) {}
  // Marks that the form's equipment or groups changed.
  virtual void set_lZmenaDoplnku(bool) {}
  virtual void set_lZmenaSkupin(bool) {}
};

}  // namespace dilna
