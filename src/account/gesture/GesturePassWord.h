#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Gesture.h"
#include "platform/ui/View.h"

namespace vorn {

class GestureButton;

// The owner of a gesture grid: told the pattern when the finger is lifted.
class GesturePassWordProtocolMethod {
 public:
  virtual ~GesturePassWordProtocolMethod() = default;
  virtual void gesturePassWordInputFinished(const std::string& passWord) {}
};

// The three-by-three grid on which a gesture pattern is drawn. It follows one finger, lights the
// points the finger reaches, draws the trail and hands the pattern to its delegate as text: the
// indices "0" to "8" in the order reached, each once (row i / 3, column i mod 3). It judges
// nothing; the owner shows the error or normal state afterwards. Main run loop only.
class GesturePassWord : public ui::View {
 public:
  using ui::View::View;

  std::weak_ptr<GesturePassWordProtocolMethod> delegate;
  std::shared_ptr<ui::PanGestureRecognizer> panGesture;
  std::vector<std::shared_ptr<GestureButton>> gestureButtons;
  std::vector<std::shared_ptr<GestureButton>> lines;
  std::string currentPassWord;
  ui::Point currentPoint;
  ui::Color currentColor;

  static ui::Color normalColor() { return ui::Color::rgb255(27, 154, 247); }
  // The grid's size by the main screen's width: points of 92 on screens wider than 375, else 70.
  static ui::Size getPassWordSize();

  void setDelegate(const std::shared_ptr<GesturePassWordProtocolMethod>& owner) { delegate = owner; }

  // Builds the nine points and the pan recogniser (as loading the grid from its scene does).
  void awakeFromNib() override;

  void showErrorStatus();
  void showNormailStatus();

  // The pan recogniser's action.
  void panGestureAction(ui::GestureRecognizer& sender);
  // One event of the finger at `location` (grid coordinates), as the recogniser reports it.
  void trackTouch(ui::GestureRecognizerState state, ui::Point location);

  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
  std::string className() const override { return "GesturePassWord"; }
};

}  // namespace vorn
