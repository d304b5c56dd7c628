/*
 * Keeps a button's titles, title colours, images and backgrounds in one map per kind, keyed by
 * control state, and works out the value to show when it is asked for. The getters for the current
 * value pass Control's state() to those for a given state, which go through lookup(). Remote
 * pictures land in the same maps: the placeholder first, then the loaded image through the
 * ordinary setter. The title label is made on first use and gets its text then and at each
 * setTitle().
 */
#include "platform/ui/Button.h"

#include "platform/ui/Label.h"
#include "platform/ui/RemoteImage.h"

namespace ui {

Button::Button(const Rect& frame) : Control(frame) {}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) {
  auto button = std::make_shared<Button>();
  button->type_ = type;
  return button;
}

// Tries the exact state, then each single bit it contains, then Normal. Disabled and selected
// together are 2 | 4 = 6, so the keys tried are 6, 2, 4 and 0. A stored null image counts as
// found, so it hides the normal state's image instead of falling back to it.
template <class V>
std::optional<V> Button::lookup(const std::map<ControlState, V>& map, ControlState state) {
  if (auto it = map.find(state); it != map.end()) return it->second;
  for (ControlState part : {ControlStates::Disabled, ControlStates::Selected, ControlStates::Highlighted}) {
    if ((state & part) == 0) continue;
    if (auto it = map.find(part); it != map.end()) return it->second;
  }
  if (auto it = map.find(ControlStates::Normal); it != map.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(const std::string& title, ControlState state) {
  titles_[state] = title;
  if (titleLabel_) titleLabel_->setText(currentTitle());
  setNeedsLayout();
}

std::string Button::titleForState(ControlState state) const { return lookup(titles_, state).value_or(""); }
std::string Button::currentTitle() const { return titleForState(this->state()); }

void Button::setTitleColor(const Color& color, ControlState state) { titleColors_[state] = color; }
std::optional<Color> Button::titleColorForState(ControlState state) const { return lookup(titleColors_, state); }
std::optional<Color> Button::currentTitleColor() const { return titleColorForState(state()); }

void Button::setImage(const std::shared_ptr<Image>& image, ControlState state) { images_[state] = image; }
std::shared_ptr<Image> Button::imageForState(ControlState state) const { return lookup(images_, state).value_or(nullptr); }
std::shared_ptr<Image> Button::currentImage() const { return imageForState(state()); }

void Button::setBackgroundImage(const std::shared_ptr<Image>& image, ControlState state) { backgrounds_[state] = image; }
std::shared_ptr<Image> Button::backgroundImageForState(ControlState state) const {
  return lookup(backgrounds_, state).value_or(nullptr);
}
std::shared_ptr<Image> Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

void Button::setImageWithURL(const std::string& url, ControlState state, const std::shared_ptr<Image>& placeholder) {
  // Replaces the state's old image at once; without a placeholder, the null entry leaves the state
  // with no image until one arrives.
  setImage(placeholder, state);
  loadRemote(url, state, false);
}

void Button::setBackgroundImageWithURL(const std::string& url, ControlState state,
                                       const std::shared_ptr<Image>& placeholder) {
  setBackgroundImage(placeholder, state);
  loadRemote(url, state, true);
}

void Button::loadRemote(const std::string& url, ControlState state, bool background) {
  // Held weakly, so that neither callback keeps the button alive by itself; each locks it and
  // gives up when it is gone.
  std::weak_ptr<View> weak = weak_from_this();
  auto shownFor = [state, background](const Button& button) {
    return background ? button.backgroundImageForState(state) : button.imageForState(state);
  };
  // A picture the memory cache let go of while the button lay off the screen is asked for again
  // when it comes on it, while the button still shows that picture.
  auto showAgain = [weak, url, state, background, shownFor] {
    auto self = std::static_pointer_cast<Button>(weak.lock());
    if (!self) return;
    // Goes straight to loadRemote(), so no placeholder is put over the picture.
    if (auto shown = shownFor(*self); shown && shown->isLetGo()) self->loadRemote(url, state, background);
  };
  RemoteImages::load(
      url, nullptr,
      [weak, state, background](std::shared_ptr<Image> image, const std::string&, ImageCacheType, const std::string&) {
        auto self = std::static_pointer_cast<Button>(weak.lock());
        // A null image leaves what the state shows, such as the placeholder, in place.
        if (!self || !image) return;
        if (background) {
          self->setBackgroundImage(image, state);
        } else {
          self->setImage(image, state);
        }
      },
      weak.lock(), showAgain);
}

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(15));
    // The phone cuts a title too long for its button in the middle, keeping its start and end.
    titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    titleLabel_->setText(currentTitle());
  }
  return titleLabel_;
}

void Button::describe(ViewDescription& d) const {
  Control::describe(d);
  d.kind = "Button";
  const auto title = currentTitle();
  // A button with an image and no title leaves the text as Control::describe() left it; one with
  // neither sets it to empty.
  if (!title.empty() || !currentImage()) d.text = title;
  if (auto image = currentImage()) d.details.push_back("image " + quoted(image->description()));
}

}  // namespace ui
