/*
 * Drives http_send against a local TestHttpServer, which is told its reply beforehand and
 * afterwards hands back the request it received. The tests hold apart two kinds of outcome: a
 * reply that arrived, whatever its status, has error 0, while a failure to get one carries
 * http_error::transport and a text. Time-outs are tested with delays set on the server, so the
 * results depend on the gaps between the two.
 */
#include "io/http.h"

#include <gtest/gtest.h>

#include "support/http_server.h"

namespace dilna::io {
namespace {

using dilna::testing::TestHttpServer;

TEST(Http, PostsTheBodyWithExactlyTheGivenHeaders) {
  TestHttpServer server;
  server.reply({.status = 200, .body = "<ok/>", .headers = {{"X-Reply", "1"}}});
  HttpRequest request{
      .method = "POST", .url = server.url() + "/svc?x=1", .headers = {{"SOAPAction", "a/b"}}, .body = "<žádost/>"};
  const HttpReply reply = http_send(request);
  EXPECT_EQ(reply.error, 0) << reply.error_text;
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "<ok/>");
  // The reply's headers come as one raw text, each line closed by CRLF.
  EXPECT_NE(reply.headers.find("X-Reply: 1\r\n"), std::string::npos);
  const auto sent = server.last_request();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/svc?x=1");
  EXPECT_EQ(sent.body, "<žádost/>");
  EXPECT_EQ(sent.header("SOAPAction"), "a/b");
  // HTTP clients often add these three headers on their own; here the server may see them only
  // when the caller gave them.
  EXPECT_FALSE(sent.has_header("Accept-Encoding"));
  EXPECT_FALSE(sent.has_header("Content-Type"));
  EXPECT_FALSE(sent.has_header("Expect"));
}

TEST(Http, UnpacksWhatTheReplyAnnounces) {
  TestHttpServer server;
  const std::string body(2000, 'x');
  // Set once for both rounds of the loop; the body has to come out the same whichever encoding was
  // asked for.
  server.reply({.body = body});
  for (const char* encoding : {"gzip", "br"}) {
    HttpRequest request{.url = server.url(), .headers = {{"Accept-Encoding", encoding}}};
    const HttpReply reply = http_send(request);
    EXPECT_EQ(reply.error, 0) << reply.error_text;
    EXPECT_EQ(reply.body, body) << encoding;
    EXPECT_EQ(server.last_request().header("Accept-Encoding"), encoding);
  }
}

TEST(Http, HandsOverTheBodyOfAServerError) {
  TestHttpServer server;
  server.reply({.status = 500, .body = "<fault/>"});
  const HttpReply reply = http_send({.url = server.url()});
  // A status of 500 is still a complete exchange, so callers have to look at status as well as
  // error.
  EXPECT_EQ(reply.error, 0);
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.body, "<fault/>");
}

// Each stage has its own time-out: the others' do not lengthen the wait for the reply.
TEST(Http, AReplyAfterTheReceiveTimeOutFails) {
  using std::chrono::milliseconds;
  TestHttpServer server;
  // The last value is the wait for the reply. The server answers after 500 ms: past the 150 ms
  // allowed, yet well inside the 1000 ms of the other stages, so success here would mean that the
  // wrong limit was applied.
  const HttpTimeouts timeouts{milliseconds(1000), milliseconds(1000), milliseconds(1000), milliseconds(150)};
  server.reply({.body = "<late/>", .delay = milliseconds(500)});
  const HttpReply late = http_send({.method = "POST", .url = server.url(), .body = "<q/>", .timeouts = timeouts});
  EXPECT_EQ(late.error, http_error::transport);
  EXPECT_NE(late.error_text.find("time-out"), std::string::npos) << late.error_text;

  // The same limits with a delay of 20 ms show that the failure above came from the delay and not
  // from the settings.
  server.reply({.body = "<prompt/>", .delay = milliseconds(20)});
  const HttpReply prompt = http_send({.method = "POST", .url = server.url(), .body = "<q/>", .timeouts = timeouts});
  EXPECT_EQ(prompt.error, 0) << prompt.error_text;
  EXPECT_EQ(prompt.body, "<prompt/>");
}

TEST(Http, TransportFailuresArriveUnderOneNumber) {
  TestHttpServer server;
  server.reply({.body = "<slow/>", .delay = std::chrono::milliseconds(1500)});
  HttpTimeouts quick{std::chrono::milliseconds(100), std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                     std::chrono::milliseconds(100)};
  const HttpReply slow = http_send({.url = server.url(), .timeouts = quick});
  EXPECT_EQ(slow.error, http_error::transport);
  EXPECT_NE(slow.error_text.find("time-out"), std::string::npos) << slow.error_text;

  server.reply({.body = "<a>some long reply</a>", .truncate = true});
  const HttpReply cut = http_send({.url = server.url()});
  EXPECT_EQ(cut.error, http_error::transport);
  // The part that did arrive is withheld, so a caller cannot take a cut reply for a whole one.
  EXPECT_TRUE(cut.body.empty());

  // A machine whose resolver does not answer at all lets the resolve stage time out instead.
  HttpTimeouts resolving = quick;
  // With 100 ms a slow resolver would time out before it could say that the name is unknown. The
  // ".invalid" ending is reserved, so no real host can answer to it.
  resolving.resolve = std::chrono::milliseconds(3000);
  const HttpReply unknown = http_send({.url = "http://no-such-host.invalid/", .timeouts = resolving});
  EXPECT_EQ(unknown.error, http_error::transport);
  if (!unknown.error_text.starts_with("time-out")) {
    EXPECT_NE(unknown.error_text.find("host not found"), std::string::npos) << unknown.error_text;
  }

  // A scheme other than HTTP is refused with the same number, and the local file is not read as a
  // reply.
  const HttpReply other = http_send({.url = "file:///etc/hostname"});
  EXPECT_EQ(other.error, http_error::transport);
}

}  // namespace
}  // namespace dilna::io
