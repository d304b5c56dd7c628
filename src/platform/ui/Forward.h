/*
 * Introduces the UI types by name only, leaving each one incomplete. A header can then declare
 * pointers, references and smart pointers to them, while creating one, calling it, deriving from
 * it or taking its size still needs the defining header. Classes come first and structs after,
 * each group in alphabetical order.
 */
#pragma once

// The platform's UI classes, declared for headers that only hold or pass them. Include this
// instead of writing the declarations out:
//
//   #include "platform/ui/Forward.h"
//   class OrderCell : public BaseCell {
//     std::weak_ptr<ui::Label> priceLabel;   // the full header in the .cpp
//   };

namespace ui {

// Keep `class` or `struct` here the same as in the definition: a mismatch is legal C++ but draws
// warnings, and some compilers build it into symbol names.
class ActionSheet;
class ActionSheetDelegate;
class ActivityIndicator;
class AlertBase;
class AlertStack;
class AlertView;
class AlertViewDelegate;
class AnimationGroup;
class Animations;
class AttributedLabel;
class AttributedLabelDelegate;
class AttributedString;
class BadgeView;
class BarButtonItem;
class BarItem;
class BasicAnimation;
class Button;
class Control;
class CycleBannerDataSource;
class CycleBannerDelegate;
class CycleBannerView;
class GestureRecognizer;
class GestureRecognizerDelegate;
class Image;
class ImagePickerController;
class ImageView;
class Keyboard;
class KeyframeAnimation;
class Label;
class Layer;
class LayerAnimation;
class LongPressGestureRecognizer;
class MessageComposeViewController;
class MessageComposeViewControllerDelegate;
class NavigationBar;
class NavigationController;
class NavigationControllerDelegate;
class NavigationItem;
class Nib;
class PageControl;
class PanGestureRecognizer;
class PercentDrivenInteractiveTransition;
class PickerView;
class PickerViewDataSource;
class PickerViewDelegate;
class PlaceholderViewController;
class ProgressOverlay;
class ProgressView;
class RefreshComponent;
class RefreshFooter;
class RefreshHeader;
class Responder;
class Screen;
class ScrollView;
class ScrollViewDelegate;
class SegmentedControl;
class Storyboard;
class SwipeGestureRecognizer;
class Switch;
class TabBar;
class TabBarController;
class TabBarControllerDelegate;
class TabBarItem;
class TableView;
class TableViewCell;
class TableViewController;
class TableViewDataSource;
class TableViewDelegate;
class TableViewHeaderFooterView;
class TapGestureRecognizer;
class TextField;
class TextFieldDelegate;
class TextView;
class TextViewDelegate;
class Toast;
// The definition sits in Gesture.cpp, so other sources can name this class but not call it.
class TouchSteps;
class TransitionAnimation;
class TransitionContext;
class View;
class ViewController;
class ViewControllerAnimatedTransitioning;
class ViewControllerInteractiveTransitioning;
class ViewControllerTransitioningDelegate;
class WebView;
class WebViewDelegate;
class WebViewProgress;
class WebViewProgressDelegate;
class WebViewProgressView;
class Window;

// A function declaration may take or return these by value while they are incomplete; a data
// member held by value, or a call that passes one, needs the full header.
struct AffineTransform;
struct Color;
struct EdgeInsets;
struct Font;
struct IndexPath;
struct Point;
struct Rect;
struct Size;
struct ToastOptions;
struct Touch;
struct URLRequest;
struct WebError;
struct WebPage;

}  // namespace ui
