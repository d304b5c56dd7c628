#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "me/sign/SignActivityModel.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class NetCheckSignModel;
class SignCreditView;

// The daily sign-in screen (scene "SignViewController" of "Main"), titled "领集分": the sign-in
// card as the header of a table of score activities that open web pages. On arrival it asks the
// server about today's sign-in only when the device's record says the bonus may still be open;
// otherwise the card shows the signed look at once and only the total is fetched. The card's
// history button opens the score history. The opener checks the login. Main run loop only.
class SignViewController : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "领集分";
  static constexpr double kRowHeight = 70;

  std::shared_ptr<SignCreditView> creditView;
  std::shared_ptr<ui::TableView> tableView;
  SignActivityModel::List dataArray;
  // Shown only after a failed check; a tap on it checks again.
  std::weak_ptr<ui::Button> backView;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  std::string className() const override { return "SignViewController"; }

  void checkUserSign();
  void loadAllScore();
  void allCreditButtonClick(ui::Control& sender);
  void ClickScreen(ui::Control& sender);

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // The footer under the activities: "更多内容敬请期待∙∙∙" below a hairline.
  static std::shared_ptr<ui::View> activitiesFooter(double width);

 private:
  void signStateArrived(const NetCheckSignModel& request);
  void showCheckFailed(bool failed);
};

// Registers "SignViewController" of "Main" and the nibs of the card and the activity row.
void registerSignScenes();

}  // namespace vorn
