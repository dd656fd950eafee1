// A service's HTTP reply as the client hands it over, from a peer on the loopback interface.
// The first byte chooses the form: odd, the rest is a body sent under a correct status line
// and length, which must arrive whole; even, the rest is the raw reply.
#include <string>
#include <string_view>

#include "fuzz/loopback.h"
#include "fuzz/readers.h"
#include "io/http.h"

void dilna::fuzz::http_reply(std::string_view input) {
  using namespace dilna;
  if (input.empty()) return;
  const bool framed = (input[0] & 1) != 0;
  const std::string_view rest = input.substr(1);
  const std::string reply =
      framed ? "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(rest.size()) + "\r\n\r\n" + std::string(rest)
             : std::string(rest);
  LoopbackPeer& peer = loopback_peer();
  peer.serve(reply, true);
  io::HttpRequest request{.url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/reply"};
  request.timeouts = {std::chrono::seconds(3), std::chrono::seconds(3), std::chrono::seconds(3),
                      std::chrono::seconds(3)};
  const io::HttpReply answer = io::http_send(request);
  peer.finish();
  expect(answer.error == 0 || answer.error == io::http_error::transport);
  expect(answer.error == 0 || !answer.error_text.empty());
  expect(answer.status_text.find_first_of("\r\n") == std::string::npos);
  if (answer.error == 0) expect(answer.status >= 100 && answer.status <= 999);
  if (framed) expect(answer.error == 0 && answer.status == 200 && answer.status_text == "OK" && answer.body == rest);
}
