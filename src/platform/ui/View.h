#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class Layer;
struct PressHold;
class View;
class ViewController;
class Window;

// One finger on the glass: the view it landed on and where, in window coordinates.
struct Touch {
  std::weak_ptr<View> view;
  Point locationInWindow;
  int tapCount = 1;

  Point locationInView(const View* view) const;
};

// Something that takes part in the responder chain (views and view controllers). Touches that
// a responder does not handle go on to the next responder, as on the platform.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual Responder* nextResponder() const { return nullptr; }
  virtual void touchesBegan(const std::vector<Touch>& touches);
  virtual void touchesMoved(const std::vector<Touch>& touches);
  virtual void touchesEnded(const std::vector<Touch>& touches);
  virtual void touchesCancelled(const std::vector<Touch>& touches);
};

// The platform's autoresizing masks: which of a view's margins and lengths follow a change of its
// superview's size.
namespace Autoresizing {
constexpr unsigned None = 0, FlexibleLeftMargin = 1, FlexibleWidth = 2, FlexibleRightMargin = 4,
                   FlexibleTopMargin = 8, FlexibleHeight = 16, FlexibleBottomMargin = 32;
// A view that fills its superview and stays so.
constexpr unsigned FlexibleSize = FlexibleWidth | FlexibleHeight;
}

enum class ContentMode {
  ScaleToFill = 0, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
  TopLeft, TopRight, BottomLeft, BottomRight
};

// How the text renderer shows one view: `Kind name "text" details flags`. Each kind of view
// fills it in describe(); a view that stands for a whole line of its own (a warning bar, a
// toast) sets `line` instead.
struct ViewDescription {
  std::string kind;
  std::optional<std::string> text;
  std::vector<std::string> details;  // already formatted, e.g. `placeholder "用户名"`
  std::vector<std::string> flags;    // disabled, selected, secure, ...
  bool showSubviews = true;          // false: the line stands for the whole subtree
  bool transparent = false;          // no line of its own: its subviews show in its place
  std::string line;                  // when set, printed as is (unindented) in place of the above
};

// The base of every view: a rectangle in its superview's coordinates with subviews in order.
// Nothing is drawn; views are state that tests and the text renderer read. A view owns its
// subviews; its superview is held weakly. Main run loop only.
class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  explicit View(const Rect& frame = {});
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. The frame is in the superview's coordinates; bounds.size follows frame.size.
  Rect frame() const;
  void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point center);
  Point convertPoint(Point point, const View* toView) const;  // toView null: window coordinates
  Rect convertRect(const Rect& rect, const View* toView) const;

  // Hierarchy.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  // The window this view is in, if any (a window is its own).
  virtual std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  bool isDescendantOfView(const View* view) const;
  // The view at the root of its tree: its outermost superview, or itself (a window put inside
  // another, a popover's, counts as a view of that one).
  const View& outermost() const;
  // This view or the first descendant (depth first, in subview order) with the tag.
  std::shared_ptr<View> viewWithTag(long tag);

  // Names: the property name a screen gives a view, so that tests and `vorn` find it.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // This view or the first descendant with the name.
  std::shared_ptr<View> find(const std::string& name);
  template <class T>
  std::shared_ptr<T> find(const std::string& name) {
    return std::dynamic_pointer_cast<T>(find(name));
  }

  // Look.
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const std::optional<Color>& borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<Color> color) { borderColor_ = color; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  // Kept as state: the frame and hit-testing ignore it.
  const AffineTransform& transform() const { return transform_; }
  void setTransform(const AffineTransform& transform);
  // The layer behind the view (made on first use).
  Layer& layer();
  // Autoresizing, as the platform's: when a view's size changes (and it autoresizes its
  // subviews, as it does unless told not to), each subview's flexible parts (Autoresizing masks)
  // take the change, in proportion to their lengths; a subview without a mask stays as it is.
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
  bool isMultipleTouchEnabled() const { return multipleTouch_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouch_ = enabled; }
  // The tint: its own, else the superview's, else the platform's blue.
  Color tintColor() const;
  void setTintColor(std::optional<Color> color) { tintColor_ = color; }
  bool hasOwnTintColor() const { return tintColor_.has_value(); }

  // Shown: not hidden, not fully transparent, and so is every superview.
  bool isVisibleOnScreen() const;
  // Whether a touch can reach it: shown, interaction enabled along the superview chain.
  bool canReceiveTouches(std::string* why = nullptr) const;

  // Layout pass: setNeedsLayout marks the view and schedules one pass for the next loop turn;
  // layoutIfNeeded lays out now. layoutSubviews runs for marked views, outermost first.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  virtual Size sizeThatFits(Size size) const { return bounds_.size; }
  void sizeToFit();

  // Draw pass for views that draw themselves: drawRect records into a context, kept until the
  // next pass.
  virtual void drawRect(const Rect& rect, GraphicsContext& context) {}
  void setNeedsDisplay();
  void displayIfNeeded();
  const GraphicsContext& drawing() const { return drawing_; }

  // Hierarchy hooks, as the platform calls them.
  virtual void willMoveToSuperview(View* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* newWindow) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* subview) {}
  virtual void willRemoveSubview(View* subview) {}
  virtual void awakeFromNib() {}

  // Responders: a controller's root view passes touches to its controller.
  Responder* nextResponder() const override;
  // The controller whose root view this is.
  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

  // Editing: whether this view can take the keyboard, and taking or giving it up.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool resignFirstResponder() { return true; }
  bool isFirstResponder() const;
  // Gives up the keyboard without asking (the view leaves the window or is hidden).
  virtual void forceResignFirstResponder();
  // Makes the first responder inside this view give up the keyboard; with force, it may not
  // refuse. A window counts the views its navigation bars show as inside it. True when no first
  // responder is left inside.
  bool endEditing(bool force);

  // Gesture recognisers attached to this view, in the order they were added.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // A tap as a user makes it at the view's centre: the gesture recognisers of the view and its
  // superviews see it first (see Gestures.h); unless one of them takes it, the touch goes
  // through the responder chain and a control acts on it. False, with the reason, when the view
  // cannot be touched.
  virtual bool tap(std::string* error = nullptr);
  // A tap at a point in the view's own coordinates.
  bool tapAt(Point point, std::string* error = nullptr);
  // A finger held on the view's centre until its long press begins, then lifted, the app's
  // clock moving on meanwhile (see TouchDriver::longPress).
  bool longPress(std::string* error = nullptr);
  // The same, held as `hold` says, at `point` (the view's own coordinates, on whatever subview
  // lies there; none: the centre). False, with the reason, when the view cannot be touched or
  // no long press takes it.
  bool longPress(const PressHold& hold, std::optional<Point> point, std::string* error = nullptr);
  // A finger put on the view at `start` (view coordinates; none: the centre), moved by
  // `translation` in a few steps and lifted with `velocity` (points per second; none: the
  // translation over a quarter second). Pan and swipe recognisers, then scroll views, along
  // the view's superview chain take it (see Gestures.h).
  bool drag(Point translation, std::optional<Point> velocity = std::nullopt, std::optional<Point> start = std::nullopt,
            std::string* error = nullptr);

  // Whether this view, while shown, takes the touches meant for the views it lies over (its
  // earlier siblings and their subviews): a progress overlay does.
  virtual bool blocksTouchesBeneath() const { return false; }

  // Hit-testing, as the platform's: the deepest shown view that takes touches and holds the
  // point (in this view's coordinates), front to back; none when the point lies outside.
  virtual std::shared_ptr<View> hitTest(Point point);
  virtual bool pointInside(Point point) const;

  // For views that scroll (scroll views, tables): whether a drag that began on `origin` (this
  // view or a subview) moves this view, and moving it. Points in window coordinates.
  virtual bool takesDrag(View& origin, Point translation) const { return false; }
  virtual void performDrag(View& origin, Point start, Point translation, Point velocity) {}

  // The text renderer's view of this view (see ViewDescription).
  virtual void describe(ViewDescription& d) const;
  // The title a user reads on it, as `vorn tap TITLE` matches it; empty for most views.
  virtual std::string shownTitle() const { return {}; }
  // The class name without namespace ("View", "MeLoginController").
  virtual std::string className() const;
  // "<ClassName: 0x…>", unique among live objects.
  std::string description() const;

  // What shows of the view while animations run (the presentation layer): the model values above,
  // moved by the animations under way at this moment of the clock (see Animations). The
  // renderers read it; code, hit tests and the driver read the model values, as on the phone.
  // Costs a check when nothing animates.
  struct Presentation {
    double alpha = 1;
    AffineTransform transform;
    Point center;
    Rect bounds;
    std::optional<Color> backgroundColor;
    Rect frame() const;
  };
  Presentation presentation() const;
  // Whether an animation is under way on it (what shows may differ from the model).
  bool isAnimating() const;

  // Platform animations on the app's clock: `animations` changes the model at once, what shows
  // follows over the duration after the delay, and `completion(true)` runs at the end (see
  // Animations). Each call is recorded in Animations::log().
  static void animate(double duration, const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animate(double duration, double delay, const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animateWithDuration(double duration, const std::function<void()>& animations,
                                  std::function<void(bool)> completion = nullptr);
  static void animateWithDuration(double duration, double delay, AnimationOptions options,
                                  const std::function<void()>& animations, std::function<void(bool)> completion = nullptr);
  // The spring form (damping ratio and initial velocity are recorded).
  static void animateWithDuration(double duration, double delay, double dampingRatio, double initialVelocity,
                                  AnimationOptions options, const std::function<void()>& animations,
                                  std::function<void(bool)> completion = nullptr);
  // Keyframes: `animations` adds them with addKeyframeWithRelativeStartTime, each on its way over
  // its part of the whole (linear); the completion runs at the end of the whole.
  static void animateKeyframesWithDuration(double duration, double delay, AnimationOptions options,
                                           const std::function<void()>& animations,
                                           std::function<void(bool)> completion = nullptr);
  static void addKeyframeWithRelativeStartTime(double relativeStart, double relativeDuration,
                                               const std::function<void()>& animations);
  // A transition of the view's content: `animations` changes it at once (nothing of it shows on
  // its way); the completion runs after the duration.
  static void transitionWithView(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion = nullptr);
  // Puts `to` in the place of `from` in from's superview (or, with ShowHideTransitionViews,
  // hides `from` and shows `to`).
  static void transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                                 AnimationOptions options, std::function<void(bool)> completion = nullptr);
  static void performWithoutAnimation(const std::function<void()>& actions);

 protected:
  // Hook for kinds that track visibility changes (windows register themselves).
  virtual void hiddenDidChange() {}

 private:
  friend class Animations;
  friend class Layer;
  friend class ViewController;
  friend class Window;
  void attach(const std::shared_ptr<View>& view, std::size_t index);
  void detach(View* view);
  void moveToWindow(Window* oldWindow, Window* newWindow);
  void layoutTree();
  void displayTree();
  void resizeSubviews(Size oldSize);
  // Plays an animation block: see Animations.
  static void play(double duration, double delay, AnimationOptions options, AnimationCurve curve,
                   const std::function<void()>& animations, std::function<void(bool)> completion);
  static void endTransition(double duration, std::function<void(bool)> completion);
  Window* windowRaw() const;

  Rect bounds_;
  Point center_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<View> superview_;
  std::weak_ptr<ViewController> viewController_;
  std::string name_;
  long tag_ = 0;
  bool hidden_ = false;
  double alpha_ = 1.0;
  std::optional<Color> backgroundColor_;
  bool userInteractionEnabled_ = true;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  std::optional<Color> borderColor_;
  bool clipsToBounds_ = false;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  AffineTransform transform_;
  std::unique_ptr<Layer> layer_;
  // The properties on their way in animations under way (see presentation()).
  std::vector<PropertyFlight> flights_;
  unsigned autoresizingMask_ = 0;
  bool autoresizesSubviews_ = true;
  bool multipleTouch_ = false;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::optional<Color> tintColor_;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  // Whether this view or one inside it waits for the layout (display) pass: marking a view marks
  // the chain of its superviews, so that the pass walks only the branches that wait.
  bool layoutBelow_ = true;
  bool displayBelow_ = true;
  GraphicsContext drawing_;
};

// The class name of a dynamic type without namespaces or template arguments.
std::string classNameOf(const std::type_info& type);

// Quotes a text for the renderer: double quotes, with \" and \\ escaped and every character
// that would act on a terminal as JSON escapes it (\n \r \t \b \f, the others \uXXXX): the
// controls, DEL and the C1 controls, the bidirectional controls (U+202A to U+202E, U+2066 to
// U+2069, U+200E, U+200F, U+061C) and U+2028, U+2029; so that a text from outside neither breaks
// the line, nor reaches a terminal as a control, nor reorders what the line shows.
std::string quoted(const std::string& text);
// A text shown unquoted in a line (a bar item's title, a line of vorn's own, the JSON of
// `show --json`): those characters escaped as quoted() escapes them, quotes and backslashes left as
// they are, so that a view's line stays one line and prints as text.
std::string oneLine(const std::string& text);

}  // namespace ui
