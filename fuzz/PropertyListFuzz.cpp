// A property list in the home folder: read, then written back in both formats.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::PropertyList;
  const platform::Value list = PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (list.isNil()) return 0;
  for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
    if (auto bytes = PropertyList::serialize(list, format)) (void)PropertyList::parse(*bytes);
  }
  (void)PropertyList::dateOf(list);
  (void)PropertyList::dataOf(list);
  return 0;
}
