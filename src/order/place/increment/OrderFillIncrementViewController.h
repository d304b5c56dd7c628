#pragma once

#include <memory>
#include <string>

#include "foundation/KeyboardObserver.h"
#include "foundation/app/BaseViewController.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "order/place/increment/OrderFillIncrementCell.h"
#include "platform/ui/Forward.h"
#include "platform/ui/KeyboardRoom.h"
#include "platform/ui/TableView.h"

namespace vorn {

class OrderIdIncrementModel;

// Scene "OrderFillIncrementViewController" of "Main": the information a value-added service of
// an account trade needs, one answer per item, with the service's explanations. Every opening
// starts with empty answers; answers are written into the service's shared items as they are
// typed, and items of one name share one answer. Confirming with every answer given hands the
// service to the order form, tells the form's rows that it is on and pops the screen; leaving
// by the back button chooses nothing. The explanations and the rows are as tall as their texts,
// on a page that scrolls above the confirm button; while the keyboard shows, the page makes room
// for it and brings the answer being typed above it. Main run loop only.
class OrderFillIncrementViewController : public BaseViewController,
                                         public OrderFillIncrementScreen,
                                         public RetrunOrderFillIncrementInfoDelegate,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = OrderFillIncrementCell::kRowHeight;

  std::string className() const override { return "OrderFillIncrementViewController"; }

  // delegate: from OrderFillIncrementScreen.
  std::weak_ptr<OrderIdIncrementModel> incrementModel;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Label> pageHintLable;
  std::weak_ptr<ui::Label> buyerExplainLable;
  std::weak_ptr<ui::Button> sureButton;
  // The page of the explanations and the rows.
  std::weak_ptr<ui::ScrollView> scrollView;

  void SetIdIncrementModel(const std::shared_ptr<OrderIdIncrementModel>& model) override;
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void buttonClick();
  void TextFieldDidEndOnExit(ui::TextField& textField);
  static bool regexAllEmptyCharacterWithCheckString(const std::string& text);
  void RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& model) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // 48 points, or as tall as the item's name needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // The upper explanation, the rows and the lower explanation one below the other, each as tall
  // as its texts, and the page as long as they are.
  void layoutPage();
  void keyboardWillShow();
  void keyboardWillHide();

  KeyboardObserver keyboard_;
  ui::KeyboardRoom keyboardRoom_;
};

}  // namespace vorn
