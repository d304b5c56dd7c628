#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The questionnaire's empty and thank-you page, the last top-level view of the nib
// "QuestionBgView": a picture over a grey text. Type 0 says the questionnaire is not ready yet,
// type 1 thanks for the answers. Main run loop only.
class QusestionBgView : public ui::View {
 public:
  static constexpr const char* kNibName = "QuestionBgView";

  QusestionBgView();

  std::weak_ptr<ui::ImageView> bgImageView;
  std::weak_ptr<ui::Label> label;
  long long type = -1;

  // Draws the page of that type; the background becomes white for any type.
  void setType(long long value);

  // Registers the nib "QuestionBgView".
  static void registerNib();
};

}  // namespace vorn
