#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The empty state over the favourites and footprints lists, from the nib "CollectionBgView":
// a picture, a title, a description and, logged out, a login button that presents the login
// from `delegate`. Main run loop only.
class CollectionBgView : public ui::View {
 public:
  static constexpr long long kLoggedOut = 0;
  static constexpr long long kNoFavourites = 1;
  static constexpr long long kNoFootprints = 2;

  explicit CollectionBgView(const ui::Rect& frame = {});

  std::weak_ptr<ui::ImageView> imageView;
  std::weak_ptr<ui::Label> TitleLabel;
  std::weak_ptr<ui::Label> DescpritionLabel;
  std::weak_ptr<ui::Button> LoginBtn;
  std::weak_ptr<ui::ViewController> delegate;
  long long type = -1;

  void awakeFromNib() override;
  // 0 logged out, 1 no favourites, 2 no footprints; any other type changes nothing.
  void setType(long long newType);
  void loginAction();

  // The view of the nib, or a new one when the nib is missing.
  static std::shared_ptr<CollectionBgView> loadFromNib();
  static void registerNib();
};

}  // namespace vorn
