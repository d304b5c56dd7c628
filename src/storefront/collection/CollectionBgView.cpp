/*
 * Shows a picture, two lines of text and sometimes a login button in place of an empty list. The
 * constructor lays out the subviews, awakeFromNib styles and wires the button, and setType then
 * picks the content from a fixed table. A tap on the button goes to loginAction, which needs
 * `delegate` to have been set by the owning screen.
 */
#include "storefront/collection/CollectionBgView.h"

#include "foundation/app/GlobalCoordinator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr const char* kNibName = "CollectionBgView";

std::shared_ptr<ui::Label> centredLabel(const char* name, const ui::Rect& frame, double fontSize, const ui::Color& colour) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

}  // namespace

// The view hierarchy owns the subviews; the members are weak, so each is assigned from a local
// that addSubview has already taken. Positions centre on the screen width: at 375 points the
// 100-point picture starts at 187.5 - 50 = 137.5.
CollectionBgView::CollectionBgView(const ui::Rect& frame) : ui::View(frame) {
  const double width = ui::screenWidth();
  setBackgroundColor(ui::Color::rgb255(239, 239, 239));
  auto image = std::make_shared<ui::ImageView>(ui::Rect{width / 2 - 50, 100, 100, 100});
  image->setName("imageView");
  addSubview(image);
  imageView = image;
  auto title = centredLabel("TitleLabel", {0, 215, width, 20}, 16, ui::Color::rgb255(74, 74, 74));
  addSubview(title);
  TitleLabel = title;
  auto description = centredLabel("DescpritionLabel", {0, 240, width, 18}, 13, ui::Color::rgb255(154, 154, 154));
  addSubview(description);
  DescpritionLabel = description;
  auto login = std::make_shared<ui::Button>(ui::Rect{width / 2 - 60, 275, 120, 36});
  login->setName("LoginBtn");
  login->setTitle("登录");
  login->setTitleColor(ui::Color::rgb255(255, 102, 0));
  addSubview(login);
  LoginBtn = login;
}

void CollectionBgView::awakeFromNib() {
  ui::View::awakeFromNib();
  setClipsToBounds(true);
  auto login = LoginBtn.lock();
  if (!login) return;
  // Hidden until setType chooses the logged-out state.
  login->setHidden(true);
  login->setCornerRadius(4);
  login->setBorderWidth(0.5);
  // The same orange as the title set in the constructor: 102 / 255 = 0.4.
  login->setBorderColor(ui::Color{1, 0.4, 0, 1});
  login->addTarget(this, &CollectionBgView::loginAction, ui::ControlEvent::TouchDown);
}

void CollectionBgView::setType(long long newType) {
  struct State {
    const char* image;
    const char* title;
    const char* description;
    bool login;
  };
  // Indexed by type, so the order must match kLoggedOut, kNoFavourites and kNoFootprints.
  static const State kStates[] = {
      {"CollectionUnLogin", "亲，请先登录", "收藏商品立马出现", true},
      {"CollectionNoCollection", "空空如也", "亲，看到喜欢的记得收藏哦", false},
      {"CollectionNoZuji", "空空如也", "亲，快陪我逛街挑商品", false},
  };
  // Keeps the index inside the table; a refused value leaves `type` and the content as they were.
  if (newType < 0 || newType > 2) return;
  type = newType;
  const State& state = kStates[newType];
  if (auto image = imageView.lock()) image->setImage(ui::Image::imageNamed(state.image));
  if (auto title = TitleLabel.lock()) title->setText(state.title);
  if (auto description = DescpritionLabel.lock()) description->setText(state.description);
  if (auto login = LoginBtn.lock()) login->setHidden(!state.login);
}

void CollectionBgView::loginAction() {
  // Does nothing when no delegate was set or its screen is gone.
  if (auto presenting = delegate.lock()) GlobalCoordinator::presentLoginController(presenting);
}

std::shared_ptr<CollectionBgView> CollectionBgView::loadFromNib() {
  auto views = ui::Nib::loadNibNamed(kNibName, nullptr);
  auto view = views.empty() ? nullptr : std::dynamic_pointer_cast<CollectionBgView>(views.back());
  if (view) return view;
  view = std::make_shared<CollectionBgView>();
  // A view made directly has not been through the nib loader, so the button's styling and target
  // are set up by this call.
  view->awakeFromNib();
  return view;
}

void CollectionBgView::registerNib() { ui::Nib::registerView<CollectionBgView>(kNibName); }

}  // namespace vorn
