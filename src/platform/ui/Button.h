#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

class Label;
class ImageView;

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A button: title, title colour, image and background image per state. The current value
// for a state is the one set for that exact state, else for its strongest part (disabled,
// then selected, then highlighted), else the normal one. One made with a frame is a custom
// button, whose title is white until it is given a colour; a storyboard's or a nib's is made
// by outlet().
class Button : public Control {
 public:
  explicit Button(const Rect& frame = {});
  static std::shared_ptr<Button> buttonWithType(ButtonType type);
  // A button as a storyboard scene or a nib lays it out (one of their outlets): a system button,
  // whose title takes the tint colour until it is given a colour of its own (and greys while it
  // is disabled). T is Button or a kind of button made from a frame.
  template <class T = Button>
  static std::shared_ptr<T> outlet(const Rect& frame = {}) {
    auto button = std::make_shared<T>(frame);
    static_cast<Button&>(*button).type_ = ButtonType::System;
    return button;
  }

  ButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, ControlState state = ControlStates::Normal);
  std::string titleForState(ControlState state) const;
  std::string currentTitle() const;
  void setTitleColor(const Color& color, ControlState state = ControlStates::Normal);
  std::optional<Color> titleColorForState(ControlState state) const;
  std::optional<Color> currentTitleColor() const;
  void setImage(const std::shared_ptr<Image>& image, ControlState state = ControlStates::Normal);
  std::shared_ptr<Image> imageForState(ControlState state) const;
  std::shared_ptr<Image> currentImage() const;
  void setBackgroundImage(const std::shared_ptr<Image>& image, ControlState state = ControlStates::Normal);
  std::shared_ptr<Image> backgroundImageForState(ControlState state) const;
  std::shared_ptr<Image> currentBackgroundImage() const;
  // Remote images for a state, through the remote-image facility (the placeholder meanwhile).
  void setImageWithURL(const std::string& url, ControlState state, const std::shared_ptr<Image>& placeholder = nullptr);
  void setBackgroundImageWithURL(const std::string& url, ControlState state,
                                 const std::shared_ptr<Image>& placeholder = nullptr);

  // The label that shows the title (its font, alignment, lines and line breaking: a title too
  // long for one line is cut in the middle unless the app sets another mode); not one of the
  // subviews.
  std::shared_ptr<Label> titleLabel();
  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(EdgeInsets insets) { contentInsets_ = insets; }
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets insets) { titleInsets_ = insets; }
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets insets) { imageInsets_ = insets; }

  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override { return currentTitle(); }

 private:
  // Asks the remote-image facility for the picture of a state, or its background.
  void loadRemote(const std::string& url, ControlState state, bool background);
  template <class V>
  static std::optional<V> lookup(const std::map<ControlState, V>& map, ControlState state);

  ButtonType type_ = ButtonType::Custom;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, std::shared_ptr<Image>> images_;
  std::map<ControlState, std::shared_ptr<Image>> backgrounds_;
  std::shared_ptr<Label> titleLabel_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
};

}  // namespace ui
