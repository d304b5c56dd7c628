#include "platform/http/TlsTrust.h"

#include "platform/core/FileStamp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace platform::http {

namespace {

CURLcode useStore(CURL*, void* sslContext, void* store) {
  // The context takes a reference of its own: the store outlives every connection made with it.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

struct TlsTrust::Trust {
  FileStamp stamp;
  X509_STORE* store = nullptr;  // null: the file did not read as certificates
  CURLSH* sessions = nullptr;

  ~Trust() {
    if (sessions) curl_share_cleanup(sessions);
    X509_STORE_free(store);
  }
};

TlsTrust::TlsTrust() = default;
TlsTrust::~TlsTrust() = default;

TlsTrust::Trust* TlsTrust::current(const std::string& file) {
  const FileStamp stamp = FileStamp::of(file);
  auto& slot = trusts_[file];
  if (slot && slot->stamp == stamp) return slot.get();
  if (slot) retired_.push_back(std::move(slot));
  slot = std::make_unique<Trust>();
  slot->stamp = stamp;
  ++reads_;
  X509_STORE* store = X509_STORE_new();
  if (store && stamp.exists && X509_STORE_load_file(store, file.c_str()) == 1) {
    slot->store = store;
  } else {
    X509_STORE_free(store);
  }
  slot->sessions = curl_share_init();
  if (slot->sessions) curl_share_setopt(slot->sessions, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  return slot.get();
}

void TlsTrust::apply(void* easy, const std::string& file) {
  Trust* trust = current(file);
  if (!trust->store) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, file.c_str());
    return;
  }
  // No file for libcurl to read at each connection: the context is given the parsed store.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  // libcurl would otherwise keep the first context's store for the multi handle and put it back
  // into later ones, over the store set here.
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &useStore);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, trust->store);
  if (trust->sessions) curl_easy_setopt(easy, CURLOPT_SHARE, trust->sessions);
}

}  // namespace platform::http
