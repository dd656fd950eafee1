#pragma once
// The export inputs and results of the invoice object that its state does not hold elsewhere:
// the ISDOC folder and attachments, the host's extension nodes, and where new GUIDs come from.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/foundation/export_progress_forms.h"
#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"
#include "host/cards.h"
#include "io/guid.h"

namespace dilna {

// A node that the host hands over for extension elements. A name or value that is not text is
// missing, and so is a collection that is not one.
struct HostAttribute {
  std::optional<Text> nodeName;
  std::optional<Text> nodeValue;
};
struct HostNode {
  std::optional<Text> nodeName;
  std::optional<Text> nodeValue;
  std::optional<std::vector<HostNode>> childNodes;
  std::optional<std::vector<HostAttribute>> Attributes;
};
using HostNodes = std::optional<std::vector<HostNode>>;

// One row of the attachment list: the source file and the name it gets in the package. The
// export rewrites both with the copy's path (in double quotes) and the final name.
struct AttachmentRow {
  std::optional<Text> path;
  std::optional<Text> name;
};

// The catalogue firm identification written for one registration number, for either party.
struct CatalogueException {
  Text ico;
  Text catalogue_id;
};

// The supplier branch's card of an e-invoice (`loMf`): the company card of the branch, or of the
// main company, and the branch's own telephone, mobile and e-mail.
struct SupplierCard {
  CompanyCard card;
  Text telephone, mobile, email;
};

// The vehicle module's card of a vehicle (`CAll_frm` of its vehicle object): the card's members
// in its order, names in capitals.
class VehicleCards {
 public:
  virtual ~VehicleCards() = default;
  // Raises Error when the card cannot be read.
  virtual std::vector<std::pair<Text, Value>> card(Int vehicle_id) = 0;
};

// The export inputs of a document object that its state does not hold: the invoice's ISDOC
// inputs and what the document and history XML of all three kinds share beside the document's
// own properties (its folders, results and job-order values are among its inputs).
struct ExportInputs {
  // The e-invoice.
  bool _isdoc_gener = false;
  Text _isdoc_path;  // suite path of the target folder; empty: read exp_isdoc.ini
  Text _isdoc_file;  // result: the written file, empty after a failure
  Int _id_fak = 0;   // the id of the invoice last exported into a known folder
  std::optional<std::vector<AttachmentRow>> _prilohyidsocx;
  std::optional<Text> _stred_odber;  // the customer's ordering department
  HostNodes _isDoc_head;             // header extension nodes
  HostNodes _isDoc_Item;             // line extension nodes
  std::optional<CatalogueException> catalogue_exception;
  // The supplier card of the last export, replaced by each and left for the host.
  std::optional<SupplierCard> loMf;
  // The progress windows of the e-invoice and of the document XML, made by the export that
  // shows one; none when the last export showed none.
  std::optional<frmisdoclogo> isdoc_window;
  std::optional<frmefaktury> xml_window;
  // The UUID source: a new upper-case GUID, or an empty text when none could be made.
  std::function<Text()> new_guid = [] { return io::new_guid(); };

  // The document and history XML.
  bool _xml_with_isdoc = false;  // embed the e-invoice
  HostNodes _head_other;         // header nodes copied into every document and history XML
  Text pairing_exception_works_id;
  VehicleCards* vehicles = nullptr;  // the vehicle module; null when it is not installed
};

}  // namespace dilna
