// An address from outside: an opened link, an outside service's return address, a page's link.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/URL.h"
#include "platform/outside/ReturnURL.h"
#include "storefront/records/IndexElementDataModel.h"

// Runs one input text through three independent readers, the URL type with its percent coding, the
// return-address parser and the element's configuration; no result is checked, so an input fails
// only by crashing or hanging.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto url = platform::URL::URLWithString(text)) {
    (void)url->absoluteString();
    if (url->query()) (void)platform::URL::percentDecoded(*url->query());
  }
  (void)platform::URL::percentDecoded(text);
  (void)platform::URL::percentEncoded(text);
  if (auto back = platform::outside::ReturnURL::parse(text)) {
    // Every key is read in all three forms whatever its value, so text like "code=abc" reaches the
    // number readers too.
    for (const char* key : {"ret", "code", "state", "errCode", "openid", "access_token", "expires_in"}) {
      (void)back->text(key);
      (void)back->integer(key);
      (void)back->longInteger(key);
    }
  }
  vorn::IndexElementDataModel element;
  element.configModelWithReceiveUrl(text);
  (void)element.toDictionary();
  return 0;
}
