/*
 * Animates a card in and out over a dimming cover, choosing the direction by `type`. Presenting
 * records the screen and places cover and card in the container; dismissing moves the card down,
 * fades the same cover and removes both. A tap on the cover asks the recorded screen to dismiss
 * itself.
 */
#include "foundation/app/ModalAnimationController.h"

#include "platform/ui/Gesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace vorn {

double ModalAnimationController::transitionDuration(ui::TransitionContext&) { return 0.5; }

void ModalAnimationController::animateTransition(ui::TransitionContext& transitionContext) {
  // A shared owner is needed because the completion blocks use the context after this call has
  // returned.
  auto ctx = transitionContext.shared_from_this();
  if (type == kPresent) {
    present(ctx);
  } else if (type == kDismiss) {
    dismiss(ctx);
  } else {
    ctx->completeTransition(false);
  }
}

void ModalAnimationController::present(const std::shared_ptr<ui::TransitionContext>& ctx) {
  auto container = ctx->containerView();
  auto presented = ctx->viewControllerForKey(ui::TransitionKey::To);
  auto view = ctx->viewForKey(ui::TransitionKey::To);
  if (!container || !presented || !view) {
    // A transition that cannot run is still completed, as failed, before any state or view is
    // changed.
    ctx->completeTransition(false);
    return;
  }
  context = ctx;
  modalViewController = presented;

  if (!coverView) {
    coverView = std::make_shared<ui::View>(container->bounds());
    coverView->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    coverView->setName("coverView");
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    // The controller owns the cover, and the cover its recognizer; a strong capture here could
    // close a cycle and keep all three alive.
    std::weak_ptr<BaseAnimationController> weak = weak_from_this();
    recognizer->addTarget([weak](ui::GestureRecognizer& r) {
      if (auto self = std::static_pointer_cast<ModalAnimationController>(weak.lock())) self->tap(r);
    });
    coverView->addGestureRecognizer(recognizer);
  }
  // The cover is reused, so its alpha and frame are set anew for each presentation.
  coverView->setAlpha(0);
  coverView->setFrame(container->frame());
  container->addSubview(coverView);

  view->setFrame(container->frame().insetBy(60, 60));
  // The resting centre, read before the card is moved away. In a 400 by 800 container at the
  // origin the card is 280 by 680 with its centre at y 400; on a screen 800 high it starts at y
  // 1200.
  const auto center = view->center();
  const double height = ui::Screen::mainScreen().bounds().height();
  view->setCenter({center.x, center.y + height});
  container->addSubview(view);
  container->bringSubviewToFront(view.get());

  auto cover = coverView;
  ui::View::animateWithDuration(
      transitionDuration(*ctx), 0, 1.0, 0.3, ui::AnimationOption::CurveEaseIn,
      [view, cover, center] {
        view->setCenter(center);
        // Full alpha still dims by only 0.3, as the black itself has that alpha.
        cover->setAlpha(1);
      },
      [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
}

void ModalAnimationController::dismiss(const std::shared_ptr<ui::TransitionContext>& ctx) {
  auto view = ctx->viewForKey(ui::TransitionKey::From);
  if (!view) {
    ctx->completeTransition(false);
    return;
  }
  context = ctx;
  const auto center = view->center();
  const double height = ui::Screen::mainScreen().bounds().height();
  auto cover = coverView;
  ui::View::animateWithDuration(
      transitionDuration(*ctx), 0, ui::AnimationOption::CurveEaseOut,
      [view, cover, center, height] {
        view->setCenter({center.x, center.y + height});
        // There is no cover if this controller never presented, and the card then leaves alone.
        if (cover) cover->setAlpha(0);
      },
      [ctx, view, cover](bool) {
        if (cover) cover->removeFromSuperview();
        view->removeFromSuperview();
        ctx->completeTransition(!ctx->transitionWasCancelled());
      });
}

void ModalAnimationController::tap(ui::GestureRecognizer& recognizer) {
  auto presented = modalViewController.lock();
  if (!presented || !presented->isViewLoaded()) return;
  auto card = presented->view();
  auto parent = card->superview();
  if (!parent) return;
  // The point is taken in the superview's coordinates because the card's frame is expressed in
  // them.
  const auto point = recognizer.locationInView(parent.get());
  if (card->frame().contains(point)) return;
  presented->dismissViewControllerAnimated(true);
}

}  // namespace vorn
