/*
 * Answers each POST, whatever its path, with the same fixed SOAP reply and logs the invoice number
 * asked about. The calling thread serves requests while a second thread waits out the time limit
 * and stops the server; one mutex guards both the log stream and the `done` flag.
 */
#include "devhost/billing_state_service.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

namespace dilna::devhost {
namespace {

// The service's answer: no error, and the invoice not billed yet.
constexpr const char* not_billed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StavResponse>"
    "<existujeChyba>false</existujeChyba><existujeFakturace>false</existujeFakturace></StavResponse>"
    "</soap:Body></soap:Envelope>";

// The invoice number that a question names, for the line that reports it.
std::string invoice_of(const std::string& body) {
  // Takes the text up to the next "<": "<cisloFaktury>123</cisloFaktury>" gives 123. A body
  // without exactly this opening tag is logged as "?".
  static const std::regex number("<cisloFaktury>([^<]*)<");
  std::smatch found;
  return std::regex_search(body, found, number) ? found[1].str() : std::string("?");
}

}  // namespace

int serve_billing_state(int port, int seconds, std::ostream& out) {
  httplib::Server server;
  std::mutex mutex;
  server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    response.set_content(not_billed, "text/xml; charset=utf-8");
    std::lock_guard lock(mutex);
    out << "Stav fakturace " << invoice_of(request.body) << ": nevyfakturována" << std::endl;
  });
  // Both branches end in a port number or a value that isn't positive, so one test covers failure.
  const int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return 1;
  out << "http://127.0.0.1:" << bound << std::endl;
  std::condition_variable stopped;
  bool done = false;
  std::thread timer([&] {
    std::unique_lock lock(mutex);
    // The wait releases the mutex, so requests can be logged meanwhile.
    stopped.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; });
    server.stop();
  });
  server.listen_after_bind();
  {
    std::lock_guard lock(mutex);
    // If listening ends before the time is up, this wakes the timer, and join() needn't wait out
    // the rest.
    done = true;
  }
  stopped.notify_all();
  timer.join();
  return 0;
}

}  // namespace dilna::devhost
