#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace ui {

class TextView;

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
};

// A scrolling block of text that may be edited. A tap asks the delegate before it takes the
// keyboard. Main thread only.
class TextView : public ScrollView {
 public:
  explicit TextView(const Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text) { text_ = text; }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void describe(ViewDescription& d) const override;

 private:
  std::string text_;
  bool editable_ = true;
  std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
