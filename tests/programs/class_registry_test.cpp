// Every class a host creates by name comes out of the module's registry as an object of that
// class, whatever the letter case of the name.
#include <gtest/gtest.h>

#include <typeindex>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/foundation/cash_document_print.h"
#include "accounting/foundation/closing_check.h"
#include "accounting/foundation/code_list_cursors.h"
#include "accounting/foundation/deposit_queries.h"
#include "accounting/foundation/export_progress_forms.h"
#include "accounting/foundation/invoice_states.h"
#include "accounting/foundation/user_cash_desks.h"
#include "application/app.h"
#include "application/app_serw.h"
#include "application/order_services.h"
#include "application/table_set.h"
#include "distributors/catalogue/frmisconnector.h"
#include "distributors/catalogue/isconnector.h"
#include "distributors/catalogue/login_refresh.h"
#include "distributors/fleet/allow_billing.h"
#include "distributors/fleet/allow_unbilling.h"
#include "distributors/fleet/check_elitcode.h"
#include "distributors/fleet/discount_button.h"
#include "distributors/fleet/get_discount.h"
#include "distributors/fleet/send_batch_fleet.h"
#include "distributors/packing_slips/packing_slip_form.h"
#include "distributors/packing_slips/ws_sag.h"
#include "distributors/soap/ambro_soap.h"
#include "distributors/soap/service_description.h"
#include "distributors/soap/soap_proxy.h"
#include "distributors/table_openers.h"
#include "host/support_module.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "job_order/loading/order_search.h"
#include "programs/entry_programs.h"
#include "schema/vehicles.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

// A job-order form of the host, as the discount button takes it.
class OrderForm final : public HostObject, public JobOrderForm {
 public:
  cuszakazka* cusZakazka() override { return nullptr; }
  void rekapitu(const std::string&) override {}
  OperationsList* cntOperaceZakazky() override { return nullptr; }
};

// Which arguments a class is created with.
enum class Given { nothing, owner_name, job_order_form, job_order_and_flags, login_and_date, packing_slip_form };

struct ClassCase {
  const char* name;  // as the host writes it
  std::type_index type;
  Given given = Given::nothing;
};

const ClassCase every_class[] = {
    {"APP_SERW", typeid(app_serw)},
    {"App", typeid(app)},
    {"Data__400", typeid(data__400), Given::owner_name},
    {"Pohledavka", typeid(pohledavka)},
    {"POKLADNA", typeid(pokladna)},
    {"interni_DOKLAD", typeid(interni_doklad)},
    {"Zalohy", typeid(zalohy)},
    {"Seznam_Pok", typeid(seznam_pok)},
    {"CISELNIK", typeid(ciselnik)},
    {"stav_faktur", typeid(stav_faktur)},
    {"Tisk_PD", typeid(tisk_pd)},
    {"uzaverka_KONTROLA", typeid(uzaverka_kontrola)},
    {"frmEfaktury", typeid(frmefaktury)},
    {"FRMISDOCLOGO", typeid(frmisdoclogo)},
    {"cusZakazka", typeid(cuszakazka)},
    {"Vyhledavac1", typeid(vyhledavac1)},
    {"VYHLEDAVAC", typeid(vyhledavac)},
    {"objZakazky", typeid(objzakazky)},
    {"Check_ElitCode", typeid(check_elitcode)},
    {"get_DISCOUNT", typeid(get_discount)},
    {"Allow_Billing", typeid(allow_billing)},
    {"ALLOW_UNBILLING", typeid(allow_unbilling)},
    {"Send_Batch_Fleet", typeid(send_batch_fleet)},
    {"ISC_Refresh_Login", typeid(isc_refresh_login)},
    {"cmdDiscount400", typeid(cmddiscount400), Given::job_order_form},
    {"ISConnector", typeid(isconnector)},
    {"frmISConnector", typeid(frmisconnector), Given::job_order_and_flags},
    {"AMBROSOAP", typeid(ambroSoap)},
    {"csdlinterface", typeid(cSDLInterface)},
    {"ambroSoapProxy", typeid(ambroSOAPProxy)},
    {"FrmKomunik421", typeid(frmkomunik421), Given::login_and_date},
    {"WS_SAG", typeid(ws_sag), Given::packing_slip_form},
    {"OpenFile", typeid(openfile)},
    {"OtevriSouborNow", typeid(otevrisoubornow)},
};

class ClassesByName : public ::testing::Test {
 protected:
  ClassesByName() {
    host.context.data = &sample.session;
    host.tc.aZnacPodpory = {"1", "400", "421"};
    sample.session.open(table_path(host.tc, vozid_ev::table), {.order = "V_ID"});
  }

  CreationArguments arguments_for(Given given) {
    switch (given) {
      case Given::nothing:
        return {};
      case Given::owner_name:
        return {EntryArgument(Value("cuszakazka"))};
      case Given::job_order_form:
        return {EntryArgument(form)};
      case Given::job_order_and_flags:
        return {EntryArgument(*order), EntryArgument(Value(Int{1}))};
      case Given::login_and_date:
        return {EntryArgument(Value("dilna")), EntryArgument(Value("heslo")),
                EntryArgument(Value(Date::ymd(2024, 3, 1))), EntryArgument(Value(""))};
      case Given::packing_slip_form:
        return {EntryArgument(*slips)};
    }
    return {};
  }

  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  OrderForm form;
  std::unique_ptr<HostObject> order = std::make_unique<cuszakazka>(host.context);
  std::unique_ptr<HostObject> slips;
};

TEST_F(ClassesByName, EveryClassOfTheModuleIsMadeByItsNameInAnyLetterCase) {
  slips = host.registry.create("frmkomunik421", host.context, arguments_for(Given::login_and_date));
  ASSERT_NE(slips, nullptr);
  for (const ClassCase& c : every_class) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<HostObject> made = host.registry.create(c.name, host.context, arguments_for(c.given));
    ASSERT_NE(made, nullptr);
    const HostObject& object = *made;
    EXPECT_EQ(std::type_index(typeid(object)), c.type);
  }
  EXPECT_EQ(host.registry.class_names().size(), std::size(every_class));
}

TEST_F(ClassesByName, AClassThatNeedsAnObjectIsNotMadeWithoutIt) {
  for (const char* name : {"cmddiscount400", "frmisconnector", "ws_sag"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(host.registry.create(name, host.context), nullptr);
    EXPECT_EQ(host.registry.create(name, host.context, {EntryArgument(Value("cuszakazka"))}), nullptr);
  }
}

TEST_F(ClassesByName, ThePackingSlipFormIsRefusedWithoutALogin) {
  EXPECT_EQ(host.registry.create("frmkomunik421", host.context, {EntryArgument(Value("dilna"))}), nullptr);
}

// The support module's partner export, which records the order object it was handed.
class RecordingSupport final : public SupportModule {
 public:
  std::unique_ptr<PartnerXmlExport> create_xml() override {
    struct Xml final : PartnerXmlExport {
      explicit Xml(RecordingSupport& s) : support(s) {}
      bool has_method(std::string_view) const override { return true; }
      void call(std::string_view method, JobOrderView& order) override {
        support.calls.emplace_back(std::string(method), &order);
      }
      RecordingSupport& support;
    };
    return std::make_unique<Xml>(*this);
  }
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
  std::vector<std::pair<std::string, JobOrderView*>> calls;
};

// The host hands the job-order object it holds to goApp's partner export, which passes that
// very object on.
TEST_F(ClassesByName, ThePartnerExportReceivesTheJobOrderObjectTheHostHolds) {
  RecordingSupport support;
  host.context.modules.support = &support;
  host.tc.cKodUcta = "Z7";
  std::unique_ptr<app_serw> application = host.registry.create_as<app_serw>("app_serw", host.context);
  std::unique_ptr<cuszakazka> job = host.registry.create_as<cuszakazka>("cuszakazka", host.context);
  ASSERT_NE(application, nullptr);
  ASSERT_NE(job, nullptr);
  application->gen_xml(host.context, partner_action::order_created, *job);
  ASSERT_EQ(support.calls.size(), 1u);
  EXPECT_EQ(support.calls[0].first, "Xml_Zakazka_Z7");
  EXPECT_EQ(support.calls[0].second, job.get());
}

// A job order made where the host has no goApp makes an empty one, with the accounting
// library it needs, that lives as long as the context.
TEST_F(ClassesByName, AJobOrderWithoutGoAppMakesAnEmptyOne) {
  order.reset();
  host.context.goApp = nullptr;
  host.context.batch_app.reset();
  std::unique_ptr<cuszakazka> job = host.registry.create_as<cuszakazka>("cuszakazka", host.context);
  ASSERT_NE(job, nullptr);
  ASSERT_NE(host.context.goApp, nullptr);
  EXPECT_EQ(host.context.goApp, host.context.batch_app.get());
  EXPECT_EQ(host.context.goApp->cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelw");
  EXPECT_FALSE(host.context.goApp->oObecneNastaveni);
  // The order's own entries work with it: the popup list of the order form opens.
  job->otevri_c_polozky_rekapitu();
  EXPECT_TRUE(sample.session.is_open("c_polozky"));
}

// The slots that the host fills with its objects keep what it put there.
TEST_F(ClassesByName, GoAppCarriesTheHostsObjectSlots) {
  std::unique_ptr<app_serw> application = host.registry.create_as<app_serw>("app_serw", host.context);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->ocuszakazka, nullptr);
  application->ovyfa = host.registry.create_as<pohledavka>("pohledavka", host.context);
  EXPECT_NE(dynamic_cast<pohledavka*>(application->ovyfa.get()), nullptr);
}

}  // namespace
}  // namespace dilna
