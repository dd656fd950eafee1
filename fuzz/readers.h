#pragma once
// The readers of outside bytes, each driven through the library's own parsing entry: the
// fuzz programs call one of them per input, and the test run replays the kept cases through
// the same functions. A reader returns normally for any input; a fault shows as a sanitizer
// report, an uncaught exception, or an abort where a property of the result does not hold.
#include <cstdlib>
#include <string_view>

namespace dilna::fuzz {

// A property that every result of a reader has; an input that breaks it is a fault.
inline void expect(bool holds) {
  if (!holds) std::abort();
}

// The fiscal devices.
void fiskal_ini(std::string_view input);           // Fiskal.ini, Windows-1250
void fiskalpro_reply(std::string_view input);      // a FiskalPro register's TCP reply
void varos_answer(std::string_view input);         // the Varos print manager's answer files
void easypos_answer(std::string_view input);       // the EasyPos register's out.dat
void card_terminal_reply(std::string_view input);  // the card terminal's reply in the outcome box

// The other settings files.
void export_ini(std::string_view input);  // exp_xml2.ini and exp_isdoc.ini
void site_ini(std::string_view input);    // HOXA.INI

// The distributors.
void batch_control(std::string_view input);        // the fleet batch's Davka.txt
void xml_reply(std::string_view input);            // any service reply, and its archived copy
void soap_reply(std::string_view input);           // a SOAP reply without a description
void service_description(std::string_view input);  // a WSDL with its types
void soap_typed_reply(std::string_view input);     // a WSDL, "\n--reply--\n", a reply read by it
void packing_slips_reply(std::string_view input);  // the packing-slip service's reply
void fleet_reply(std::string_view input);          // the fleet service's billing answer
void billing_template(std::string_view input);     // the billing request template, filled
void vehicle_reply(std::string_view input);        // the catalogue's vehicle detail reply

// The transports, from a peer on the loopback interface.
void http_reply(std::string_view input);  // a service's HTTP reply
void tcp_reply(std::string_view input);   // a device's TCP reply

// The texts of files and peers.
void file_version(std::string_view input);  // a program file's version resource
void codepages(std::string_view input);     // Windows-1250 and Kamenický, both ways
void decimal_text(std::string_view input);  // numbers in peers' texts
void date_text(std::string_view input);     // dates and times in peers' texts

// The writers and path function that outside names, texts and paths reach.
void xml_writer(std::string_view input);  // a document built from outside names and texts
void suite_path(std::string_view input);  // a suite path turned into a real one

struct Reader {
  std::string_view name;  // the fuzz program is fuzz_<name>; its cases are in fuzz/cases/<name>
  void (*read)(std::string_view input);
};

inline constexpr Reader readers[] = {
    {"fiskal_ini", fiskal_ini},
    {"fiskalpro_reply", fiskalpro_reply},
    {"varos_answer", varos_answer},
    {"easypos_answer", easypos_answer},
    {"export_ini", export_ini},
    {"site_ini", site_ini},
    {"batch_control", batch_control},
    {"xml_reply", xml_reply},
    {"soap_reply", soap_reply},
    {"service_description", service_description},
    {"soap_typed_reply", soap_typed_reply},
    {"packing_slips_reply", packing_slips_reply},
    {"xml_writer", xml_writer},
    {"suite_path", suite_path},
    {"card_terminal_reply", card_terminal_reply},
    {"fleet_reply", fleet_reply},
    {"billing_template", billing_template},
    {"vehicle_reply", vehicle_reply},
    {"http_reply", http_reply},
    {"tcp_reply", tcp_reply},
    {"file_version", file_version},
    {"codepages", codepages},
    {"decimal_text", decimal_text},
    {"date_text", date_text},
};

}  // namespace dilna::fuzz
