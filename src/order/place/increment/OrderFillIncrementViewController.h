#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "order/place/increment/OrderFillIncrementCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace vorn {

class OrderIdIncrementModel;

// Scene "OrderFillIncrementViewController" of "Main": the information a value-added service of
// an account trade needs, one answer per item, with the service's explanations. Every opening
// starts with empty answers; answers are written into the service's shared items as they are
// typed, and items of one name share one answer. Confirming with every answer given hands the
// service to the order form, tells the form's rows that it is on and pops the screen; leaving
// by the back button chooses nothing. Main run loop only.
class OrderFillIncrementViewController : public BaseViewController,
                                         public OrderFillIncrementScreen,
                                         public RetrunOrderFillIncrementInfoDelegate,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 48;

  std::string className() const override { return "OrderFillIncrementViewController"; }

  // delegate: from OrderFillIncrementScreen.
  std::weak_ptr<OrderIdIncrementModel> incrementModel;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Label> pageHintLable;
  std::weak_ptr<ui::Label> buyerExplainLable;
  std::weak_ptr<ui::Button> sureButton;

  void SetIdIncrementModel(const std::shared_ptr<OrderIdIncrementModel>& model) override;
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void buttonClick();
  void TextFieldDidEndOnExit(ui::TextField& textField);
  static bool regexAllEmptyCharacterWithCheckString(const std::string& text);
  void RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& model) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }
};

}  // namespace vorn
