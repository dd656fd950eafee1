#pragma once
// The suite's other modules, as far as this module reaches them. Each is its own small
// interface and is null when it is not installed.
namespace dilna {

class CommonModule;
class SupportModule;
class VehicleModule;
class DistributorModule;
class BrandWarrantyModule;
class BrandCrmModule;
class PlannerModule;
class TyreStorageModule;
class DocumentClient;
class EetComponents;
class EetClientFactory;
class ReportPdfConverter;
class SmsGatewayFactory;
struct FiscalDevices;

struct SiblingModules {
  CommonModule* common = nullptr;
  SupportModule* support = nullptr;
  VehicleModule* vehicle = nullptr;
  DistributorModule* distributor = nullptr;
  BrandWarrantyModule* brand_warranty = nullptr;
  BrandCrmModule* brand_crm = nullptr;
  PlannerModule* planner = nullptr;
  TyreStorageModule* tyre_storage = nullptr;
  DocumentClient* document_client = nullptr;
  EetComponents* eet = nullptr;
  EetClientFactory* eet_clients = nullptr;  // the registration of sales
  // Outside components, null when not installed.
  ReportPdfConverter* pdf_converter = nullptr;
  SmsGatewayFactory* sms_gateway = nullptr;
  // The fiscal registers' connection, status line and program starter, kept by the host for
  // its whole process; null: each receipt gets a silent set of its own.
  FiscalDevices* fiscal_devices = nullptr;
};

}  // namespace dilna
