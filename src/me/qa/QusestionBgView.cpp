/*
 * Builds a page of a picture over a centred text and fills it by type. The constructor only places
 * the two empty views; setType supplies the image and the words, so a new page stays blank until
 * it is called.
 */
#include "me/qa/QusestionBgView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace vorn {

namespace {

constexpr double kWidth = 290;
constexpr double kPictureSide = 120;

}  // namespace

QusestionBgView::QusestionBgView() : ui::View(ui::Rect{0, 0, kWidth, 320}) {
  setName("bgView");
  // (290 - 120) / 2 = 85 on either side centres the picture.
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{(kWidth - kPictureSide) / 2, 50, kPictureSide, kPictureSide});
  picture->setName("bgImageView");
  addSubview(picture);
  bgImageView = picture;
  auto text = std::make_shared<ui::Label>(ui::Rect{20, 190, kWidth - 40, 20});
  text->setName("label");
  text->setNumberOfLines(0);
  text->setTextColor(ui::Color::rgb255(154, 154, 154));
  text->setTextAlignment(ui::TextAlignment::Center);
  addSubview(text);
  label = text;
}

void QusestionBgView::setType(long long value) {
  type = value;
  setBackgroundColor(ui::Color::whiteColor());
  const char* picture = nullptr;
  const char* text = nullptr;
  if (value == 0) {
    picture = "wenjuanReady";
    text = "亲，问卷还在准备，下次再来哦";
  } else if (value == 1) {
    picture = "wenjuanFinish";
    text = "太棒了，问卷提交成功，么么哒";
  } else {
    // For another type the value and the white background are already set, while the picture and
    // text shown before stay.
    return;
  }
  if (auto image = bgImageView.lock()) image->setImage(ui::Image::imageNamed(picture));
  if (auto shown = label.lock()) {
    shown->setText(text);
    // As high as the text needs at the label's width.
    auto frame = shown->frame();
    // Only the height changes, so the label keeps its top at 190 and grows downwards.
    frame.size.height = shown->sizeThatFits({frame.size.width, 0}).height;
    shown->setFrame(frame);
  }
}

void QusestionBgView::registerNib() { ui::Nib::registerView<QusestionBgView>(kNibName); }

}  // namespace vorn
