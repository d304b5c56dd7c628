#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DataTCImagePathModel;

// Where the order screens open pictures full screen: the storefront's picture browser over the
// key window, at a page counted from 0, without a price, with an optional report of the page
// (counted from 1) on which the user closed it; the status bar turns light while it shows.
// Tests put an opener of their own in its place (setOpener). Main run loop only.
class OrderPictureBrowser {
 public:
  using Pictures = std::vector<std::shared_ptr<DataTCImagePathModel>>;
  using PageReport = std::function<void(long long pageFromOne)>;
  using Opener = std::function<void(const Pictures& pictures, long long page, PageReport report)>;

  static void show(const Pictures& pictures, long long page, PageReport report);
  static void setOpener(Opener opener);
};

}  // namespace vorn
