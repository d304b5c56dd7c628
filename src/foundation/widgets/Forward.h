#pragma once

// The shared widgets of foundation/widgets, declared for headers that only hold or pass them.
// Include this instead of writing the declarations out; the full header goes in the .cpp:
//
//   #include "foundation/widgets/Forward.h"

namespace vorn {

class BaseButton;
class BaseProgressView;
class BaseTapTableView;
class CustomCircleView;
class CustomImageView;
class LabelAttributedLable;
class LoadFailedView;
class LoadFailedViewDelegate;
class PickerView;
class PickerViewdDelegate;
class PopoverWindow;
class ScrollTitleView;
class ScrollTitleViewDelegate;
class StarRatingBarView;
class StarRatingBarViewDelegate;
class StartGradeView;
class TableViewHeader;
class TableViewHeaderDelegate;
class TransformScrollView;
class WPPopoverShowView;
class WPPopoverView;
class XWAnimationIndicator;

}  // namespace vorn
