#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "foundation/widgets/Forward.h"
#include "me/feedback/UMFBModel.h"
#include "platform/core/RunLoop.h"
#include "platform/outside/Feedback.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace platform {
struct Notification;
}

namespace vorn {

// The feedback screen (scene "MeUMFeedBackController" of "MyVorn"), titled "意见反馈": the user's
// conversation with the service desk, held by the outside feedback service, as a column of
// entries above an input bar. The thread is fetched on load and every 5 seconds while the screen
// is on top; a sent entry shows once the service has it. The input bar grows with the text up
// to a point and rides above the keyboard. Main run loop only.
class MeUMFeedBackController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public platform::outside::FeedbackDelegate {
 public:
  static constexpr const char* kTitle = "意见反馈";
  static constexpr const char* kMessageCountKey = "UMFeedBackMessageCount";
  static constexpr double kRefreshInterval = 5.0;
  static constexpr double kInputBarHeight = 46;
  // Past this height the bar stops growing and the text scrolls.
  static constexpr double kInputBarGrowthLimit = 70;

  ~MeUMFeedBackController() override;

  std::weak_ptr<BaseTapTableView> tableView;
  std::weak_ptr<ui::View> inputView;
  std::weak_ptr<ui::TextView> inputTextView;
  std::weak_ptr<ui::Button> sendButton;
  double inputViewLayoutH = kInputBarHeight;  // the bar's height constraint
  double inputViewBottomLayout = 0;           // the bar's distance from the bottom
  UMFBModel::List dataArray;
  std::string inputText;
  std::weak_ptr<platform::Timer> timer;
  std::shared_ptr<platform::outside::FeedbackService> feedback;
  // A post is on its way with this text: the button waits, and the text stays until it is in.
  std::optional<std::string> sendingText;

  void awakeFromNib() override;
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  std::string className() const override { return "MeUMFeedBackController"; }

  void getFBMessage();
  void sendButtonClick(ui::Control& sender);
  void roadTableView();
  void textDidChanged(const platform::Notification& notification);
  void keyBoardShow(const platform::Notification& notification);
  void keyBoardHidden(const platform::Notification& notification);
  void creatKeyBoardNotification();
  void removeKeyBoardNotification();

  void feedbackFetchFinished(const std::optional<std::string>& error) override;
  void feedbackPostFinished(const std::optional<std::string>& error) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // Places the table and the bar by the two constraints.
  void layoutInputBar();
  void scrollToLastEntry();
  void setBarHeight(double height);
  bool observing_ = false;
};

// Registers "MeUMFeedBackController" of "MyVorn".
void registerFeedbackScenes();

}  // namespace vorn
