/*
 * Paints the scanner's static overlay in drawRect and moves a separate scan line across it with a
 * repeating main-loop timer. scanRect gives the square's position to the drawing, the hint and the
 * clipping layer that holds the line, so they stay aligned. The timer starts once the view has a
 * superview, and its ticks advance qrLineY, which becomes the line's vertical centre inside the
 * square. transparentArea has to be set before the first layout, because the layers are built from
 * it once and then kept.
 */
#include "order/place/qr/QRView.h"

#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

ui::Color orange(double alpha) { return ui::Color::rgba(1.0, 0.4, 0.0, alpha); }

constexpr double kCornerLength = 15;
constexpr double kCornerInset = 0.7;

}  // namespace

QRView::QRView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clearColor());
  setName("qrRectVeiw");
  lineColors = {orange(0), orange(0.9)};
}

// The timer's callback holds only a weak pointer, so the timer never keeps the view alive and has
// to be ended here.
QRView::~QRView() { stopDisplayLink(); }

ui::Rect QRView::scanRect() const {
  const ui::Size size = bounds().size;
  // In a view of 320 by 568 points, the 220-point square starts at x = 50 and y = 174.
  return ui::Rect((size.width - transparentArea.width) / 2, (size.height - transparentArea.height) / 2,
                  transparentArea.width, transparentArea.height);
}

std::vector<double> QRView::gridLineOffsets() const {
  std::vector<double> offsets;
  // The strict comparison keeps grid lines off the square's far edge: a width of 220 gives 20, 40
  // and so on up to 200, ten offsets.
  for (double offset = kGridSpacing; offset < transparentArea.width; offset += kGridSpacing) offsets.push_back(offset);
  return offsets;
}

void QRView::drawRect(const ui::Rect&, ui::GraphicsContext& context) {
  const ui::Rect square = scanRect();
  const double x = square.origin.x, y = square.origin.y, w = square.size.width, h = square.size.height;
  context.fillRect(bounds(), ui::Color::rgb255(40, 40, 40, 0.5));
  context.fillRect(square, ui::Color::clearColor());
  context.strokeRect(square, ui::Color::blackColor());
  context.strokeRect(square, ui::Color::whiteColor(), 0.8);
  const ui::Color grid = ui::Color::colorWithWhite(1, 0.5);
  // One list of offsets, taken from the width, serves both columns and rows, so the grid relies on
  // the area being as high as it is wide.
  for (double offset : gridLineOffsets()) {
    context.drawLine({x + offset, y}, {x + offset, y + h}, grid, 0.2);
    context.drawLine({x, y + offset}, {x + w, y + offset}, grid, 0.2);
  }
  // Each corner mark is two strokes that start 0.7 points inside the corner and run 15 points
  // along the edges.
  const double left = x + kCornerInset, right = x + w - kCornerInset;
  const double top = y + kCornerInset, bottom = y + h - kCornerInset;
  const ui::Color mark = orange(1);
  context.drawLine({left, top}, {left + kCornerLength, top}, mark, 2);
  context.drawLine({left, top}, {left, top + kCornerLength}, mark, 2);
  context.drawLine({right, top}, {right - kCornerLength, top}, mark, 2);
  context.drawLine({right, top}, {right, top + kCornerLength}, mark, 2);
  context.drawLine({left, bottom}, {left + kCornerLength, bottom}, mark, 2);
  context.drawLine({left, bottom}, {left, bottom - kCornerLength}, mark, 2);
  context.drawLine({right, bottom}, {right - kCornerLength, bottom}, mark, 2);
  context.drawLine({right, bottom}, {right, bottom - kCornerLength}, mark, 2);
}

std::shared_ptr<ui::View> QRView::lineLayer() {
  if (!lineLayer_) {
    lineLayer_ = std::make_shared<ui::View>(ui::Rect(1, 0, transparentArea.width - 2, kLineHeight));
    lineLayer_->setName("lineLayer");
    lineLayer_->setBackgroundColor(ui::Color::clearColor());
    lineLayer_->setUserInteractionEnabled(false);
  }
  return lineLayer_;
}

std::shared_ptr<ui::Label> QRView::iconLabel() {
  if (!iconLabel_) {
    const ui::Rect square = scanRect();
    iconLabel_ = std::make_shared<ui::Label>(ui::Rect(0, square.origin.y + square.size.height + 10, transparentArea.width, 40));
    iconLabel_->setName("iconLabel");
    iconLabel_->setText("对准二维码进行扫描");
    iconLabel_->setTextColor(ui::Color::whiteColor());
    iconLabel_->setBackgroundColor(ui::Color::clearColor());
    iconLabel_->setFont(ui::Font::systemFontOfSize(15));
    iconLabel_->setTextAlignment(ui::TextAlignment::Center);
  }
  return iconLabel_;
}

void QRView::layoutSubviews() {
  ui::View::layoutSubviews();
  // Layout runs many times, but the layers are built and added only on the first pass.
  if (squareLayer_) return;
  const ui::Rect square = scanRect();
  squareLayer_ = std::make_shared<ui::View>(square);
  squareLayer_->setName("scanSquare");
  // Clipping hides the line while it travels above or below the square.
  squareLayer_->setClipsToBounds(true);
  squareLayer_->setBackgroundColor(ui::Color::clearColor());
  squareLayer_->setUserInteractionEnabled(false);
  auto line = lineLayer();
  // qrLineY starts at -40, so the 40-point line spans -60 to -20 and is out of sight at first.
  line->setCenter({line->center().x, qrLineY});
  squareLayer_->addSubview(line);
  auto label = iconLabel();
  // The label was made at x = 0 with the square's width; only its horizontal centre is corrected,
  // its place under the square stays.
  label->setCenter({bounds().size.width / 2, label->center().y});
  addSubview(label);
  addSubview(squareLayer_);
}

void QRView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  // A removal from the superview also arrives here, and a second move must not start a second
  // timer.
  if (!superview() || displayLink_) return;
  std::weak_ptr<ui::View> weak = weak_from_this();
  displayLink_ = platform::RunLoop::main().scheduleRepeating(kRefreshInterval, [weak](platform::Timer&) {
    auto self = std::static_pointer_cast<QRView>(weak.lock());
    // Pausing leaves the timer firing and merely skips the step, so the line resumes where it
    // stopped.
    if (self && !self->paused_) self->refreshScreen();
  });
}

void QRView::setLineGoingDown(bool down) {
  isUp = !down;
  lineColors = down ? std::make_pair(orange(0), orange(0.9)) : std::make_pair(orange(0.9), orange(0));
}

void QRView::refreshScreen() {
  auto line = lineLayer();
  // The line is placed before the step is taken, so qrLineY is one step ahead of what shows.
  line->setCenter({line->center().x, qrLineY});
  const double h = transparentArea.height;
  if (!isUp) {
    qrLineY += kStep;
    // The turn waits until the line is well outside the square: with a height of 220 it comes at
    // 304, where the line spans 284 to 324, so the colours swap unseen. Upwards it comes at -84.
    if (qrLineY > h + kLineHeight + kLineHeight) setLineGoingDown(false);
  } else {
    qrLineY -= kStep;
    if (qrLineY < -kLineHeight - kLineHeight) setLineGoingDown(true);
  }
}

void QRView::setDisplayLinkPaused(bool paused) { paused_ = paused; }

bool QRView::isDisplayLinkRunning() const { return displayLink_ && displayLink_->isValid() && !paused_; }

void QRView::stopDisplayLink() {
  if (displayLink_) displayLink_->invalidate();
  displayLink_.reset();
}

}  // namespace vorn
