#pragma once
// The brand modules: the warranty-system link class that four of them carry, and the CRM
// result panels of two others. Each brand's module may be absent.
#include <memory>
#include <string>

#include "host/class_registry.h"
#include "host/module_classes.h"

namespace dilna {

// The link object `qor_saga2` of the importer warranty system.
class WarrantyLink : public HostObject {
 public:
  virtual bool lInitialized() const = 0;
  int iZnac_id = 0;  // the brand it serves; 0 for the brand-neutral link
};

// The brand modules that carry the link class, by brand number (16, 10, 18, 17).
class BrandWarrantyModule {
 public:
  virtual ~BrandWarrantyModule() = default;
  virtual ModuleClasses* brand_module(int brand) = 0;  // null: that brand's module is absent
};

// A brand CRM result panel on the host's main window.
class CrmPanel : public HostObject {
 public:
  virtual void _create() = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = false;
};

// One brand's CRM module: its program file's version and its class libraries.
class BrandCrm : public ModuleClasses {
 public:
  virtual std::string version() const = 0;  // the program file's version text
};

// The brand CRM modules by brand number (4, 28).
class BrandCrmModule {
 public:
  virtual ~BrandCrmModule() = default;
  virtual BrandCrm* brand_module(int brand) = 0;  // null: the program file is absent
};

}  // namespace dilna
