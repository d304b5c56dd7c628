// Redirects between plain and TLS servers on loopback: what was asked for over TLS is never
// fetched without it.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "LoopbackServer.h"
#include "platform/http/HttpClient.h"
#include "platform/http/RedirectLocation.h"
#include "support/AppTest.h"

namespace {

using platform::http::HttpClient;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

// A key and a self-signed certificate for 127.0.0.1, written as PEM files.
bool writeSelfSignedCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
  // The result is gathered in ok, so every path reaches the frees at the end.
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = pkey && cert;
  if (ok) {
    // The field counts from zero, so 2 means an X.509 version 3 certificate, the version that
    // allows the extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, so a small step of the system clock does not
    // make it invalid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, pkey);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate its own authority.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The client connects by address, so the address must be among the subject's alternative
    // names; the common name alone is not enough. CA:TRUE lets the certificate serve as the
    // authority in the client's file.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
      // X509_add_ext stores a copy, so the extension is freed here on each turn; freeing null does
      // nothing.
      X509_EXTENSION_free(ext);
    }
    // Signed last, because the signature covers the name, key, dates and extensions set above.
    ok = ok && X509_sign(cert, pkey, EVP_sha256()) > 0;
  }
  if (ok) {
    BIO* out = BIO_new_file(certificate.c_str(), "w");
    ok = out && PEM_write_bio_X509(out, cert) == 1;
    BIO_free(out);
    out = BIO_new_file(key.c_str(), "w");
    // The key is written without a passphrase, so the server can load it unattended.
    ok = ok && out && PEM_write_bio_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(out);
  }
  X509_free(cert);
  EVP_PKEY_free(pkey);
  return ok;
}

// Puts a TLS server beside the plain loopback one, so that redirects can lead from either to the
// other. The certificate and key are written to the test's home directory for every test, and
// get() names that certificate as the authority to trust.
class RedirectTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    certificate = home() / "server.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(certificate, home() / "server.key"));
    tls = std::make_unique<httplib::SSLServer>(certificate.c_str(), (home() / "server.key").c_str());
    // A certificate or key that does not load shows here, before the thread is started.
    ASSERT_TRUE(tls->is_valid());
    tls->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/json"); });
    tls->Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to"));
    });
    // Binding comes before the thread starts, so tlsPort is known and the waiting loop below has a
    // server to wait for.
    tlsPort = tls->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { tls->listen_after_bind(); });
    while (!tls->is_running()) std::this_thread::yield();
  }
  void TearDown() override {
    tls->stop();
    // The thread uses tls, so it is joined before the fixture's members are destroyed; destroying
    // a thread that is still joinable would end the program.
    thread.join();
    plain.stop();
    AppTest::TearDown();
  }
  std::string tlsUrl(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(tlsPort) + path; }

  HttpResponse get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.timeout = 5;
    // Without this the self-signed certificate would have no authority the client knows, and each
    // request over TLS would fail.
    request.certificateAuthorities = certificate.string();
    std::optional<HttpResponse> result;
    HttpClient::shared()->send(request, [&](const HttpResponse& r) { result = r; });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResponse{});
  }

  std::filesystem::path certificate;
  std::unique_ptr<httplib::SSLServer> tls;
  int tlsPort = 0;
  std::thread thread;
  vorn::test::LoopbackServer plain;
};

TEST_F(RedirectTest, ARedirectNeverDropsTls) {
  struct Case {
    const char* what;
    std::string url;
    int status;
  };
  // Escaped so that a whole address can travel as the "to" parameter of another one.
  const std::string toPlain = platform::http::percentEncode(plain.url("/echo"));
  const std::string toTls = platform::http::percentEncode(tlsUrl("/hello"));
  // Status 0 means that the transfer ended without a response. Only the step from TLS to plain
  // expects it; the other directions end at a page that answers 200.
  const Case cases[] = {
      {"TLS, no redirect", tlsUrl("/hello"), 200},
      {"TLS to TLS", tlsUrl("/redirect?to=" + toTls), 200},
      {"TLS to plain", tlsUrl("/redirect?to=" + toPlain), 0},
      {"plain to TLS", plain.url("/redirect?to=" + toTls), 200},
      {"plain to plain", plain.url("/redirect?to=" + toPlain), 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // get() leaves followRedirects at its default, so the status seen is that of the last page and
    // not the 302.
    const HttpResponse response = get(c.url);
    EXPECT_EQ(response.statusCode, c.status) << response.errorText;
    if (c.status == 0) {
      EXPECT_FALSE(response.errorText.empty());
    }
  }
}

// The authorities of the file are read once and kept, but only while the file stays as it was: a
// file replaced by another authority's certificate, or by something that is not one, stops the
// server being trusted at the next request, and the right one trusts it again.
TEST_F(RedirectTest, AServerIsTrustedOnlyThroughTheFileAsItIsNow) {
  const auto trust = home() / "trust.pem";
  // The new content is written under another name and then renamed over trust.pem, so the client
  // finds either the old file or the complete new one, never a half-written one.
  const auto replace = [&](const std::filesystem::path& from) {
    std::filesystem::copy_file(from, home() / "next.pem", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(home() / "next.pem", trust);
  };
  const auto getTrusting = [&] {
    HttpRequest request;
    request.url = tlsUrl("/hello");
    request.timeout = 5;
    // Points at the file that is swapped between steps, not at the fixture's own certificate as
    // get() does.
    request.certificateAuthorities = trust.string();
    std::optional<HttpResponse> result;
    HttpClient::shared()->send(request, [&](const HttpResponse& r) { result = r; });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResponse{});
  };
  // This one names the same address but has its own key, so only the signature tells it from the
  // server's.
  ASSERT_TRUE(writeSelfSignedCertificate(home() / "other.pem", home() / "other.key"));
  {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is copied.
    std::ofstream(home() / "garbage.pem") << "not a certificate\n";
  }
  struct Step {
    const char* what;
    std::filesystem::path file;
    int status;
  };
  // The order matters, since what the client remembers carries over from step to step. Each
  // refusal is followed by the right file again, so neither a kept success nor a kept failure can
  // pass unnoticed.
  const Step steps[] = {
      {"the server's own", certificate, 200},    {"again, from what was read", certificate, 200},
      {"another authority's", home() / "other.pem", 0}, {"the server's own once more", certificate, 200},
      {"not a certificate", home() / "garbage.pem", 0},  {"the server's own at last", certificate, 200},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    replace(step.file);
    const HttpResponse response = getTrusting();
    EXPECT_EQ(response.statusCode, step.status) << response.errorText;
    if (step.status == 0) {
      EXPECT_FALSE(response.errorText.empty());
    }
  }
}

// The Location a transfer keeps is that of its last response head, and it resolves to an address
// as it will be fetched: a control character in it makes it none, not an address cut short.
TEST(RedirectLocationTest, TheLastHeadsLocationResolvesAgainstThePageAskedFor) {
  using namespace std::string_literals;
  // Has a directory, a file and a query, so the relative case shows what is replaced: "b.html?x=1"
  // takes the place of "a.html?id=7" and keeps /news/.
  const std::string base = "https://m.vorn.test/news/a.html?id=7";
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string address;
  };
  // A new status line begins a new head and drops the location kept so far, even if the new head
  // brings none. The NUL case needs the s suffix, as a plain literal would be cut at the NUL.
  // "//img.vorn.test/x" takes its https from the base.
  const Case cases[] = {
      {"relative", {"HTTP/1.1 302 Found\r\n", "Location: b.html?x=1\r\n"}, "https://m.vorn.test/news/b.html?x=1"},
      {"any case, spaces cut", {"HTTP/1.1 302 Found\r\n", "LOCATION: \t /top  \r\n"}, "https://m.vorn.test/top"},
      {"another host", {"HTTP/1.1 301 Moved\r\n", "location: //img.vorn.test/x\r\n"}, "https://img.vorn.test/x"},
      {"an app's link as sent", {"HTTP/1.1 302 Found\r\n", "Location: bVorn://LoKitQR?OrderId=DD1\r\n"},
       "bVorn://LoKitQR?OrderId=DD1"},
      {"the later head's",
       {"HTTP/1.1 302 Found\r\n", "Location: /first\r\n", "\r\n", "HTTP/1.1 302 Found\r\n", "Location: /second\r\n"},
       "https://m.vorn.test/second"},
      {"a later head without one", {"HTTP/1.1 302 Found\r\n", "Location: /first\r\n", "HTTP/1.1 200 OK\r\n"}, ""},
      {"a NUL inside", {"HTTP/1.1 302 Found\r\n", "Location: https://m.vorn.test\0.evil.test/\r\n"s}, ""},
      {"a line break inside", {"HTTP/1.1 302 Found\r\n", "Location: /a\rSet-Cookie: x\r\n"}, ""},
      {"not a Location", {"HTTP/1.1 302 Found\r\n", "Content-Location: /other\r\n"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string location;
    // Lines are fed one at a time and in order, because location carries the state from one call
    // to the next.
    for (const auto& line : c.lines) platform::http::readLocationHeader(line, location);
    // Empty means that no location was kept, so there is nothing to resolve and the expected
    // address is empty too.
    EXPECT_EQ(location.empty() ? std::string() : platform::http::absoluteLocation(base, location), c.address);
  }
}

}  // namespace
