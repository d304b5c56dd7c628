#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DataTCImagePathModel;

// Where the order screens open pictures full screen: over the key window, at a page counted
// from 0, with an optional report of the page (counted from 1) on which the user closed it.
// The storefront's picture browser takes this place once it is part of the app (setOpener);
// until then a plain full-screen view stands in, which shows the address of the page and
// closes on a tap. Either way the status bar turns light while it shows. Main run loop only.
class OrderPictureBrowser {
 public:
  using Pictures = std::vector<std::shared_ptr<DataTCImagePathModel>>;
  using PageReport = std::function<void(long long pageFromOne)>;
  using Opener = std::function<void(const Pictures& pictures, long long page, PageReport report)>;

  static void show(const Pictures& pictures, long long page, PageReport report);
  static void setOpener(Opener opener);
};

}  // namespace vorn
