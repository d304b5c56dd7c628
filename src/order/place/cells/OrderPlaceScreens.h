#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/app/RoutedScreens.h"

namespace ui {
class ViewController;
}

namespace vorn {

class OrderConfigModel;
class OrderIdIncrementModel;

// The role editor's reports to its opener; every call is optional.
class WriteInfoDetegate {
 public:
  virtual ~WriteInfoDetegate() = default;
  // The record is complete (saved, or handed over unsaved); `target` is the editor.
  virtual void writeAchieveInfo(const std::shared_ptr<OrderConfigModel>& model,
                                const std::shared_ptr<ui::ViewController>& target) {}
  // The record belongs to another user: the opener closes the editor and shows the text.
  virtual void ABAccountCloseRoleInfoWithMessage(const std::string& message) {}
  // Just before the record becomes the selected role.
  virtual void clearDataSourceSeleted() {}
};

// The value-added form's report: the buyer filled in and confirmed a service.
class OrderFillIncrementInfoDelegate {
 public:
  virtual ~OrderFillIncrementInfoDelegate() = default;
  virtual void SetOrderFillIncrementInfoDelegate(const std::shared_ptr<OrderIdIncrementModel>& model) = 0;
};

// What the order form hands to the screens it opens, by scene of the storyboard "Main".

// "WriteInfoController": the role editor, writing into `roleModel`.
class WriteInfoScreen {
 public:
  virtual ~WriteInfoScreen() = default;
  std::shared_ptr<OrderConfigModel> roleModel;
  std::weak_ptr<WriteInfoDetegate> delegate;
};

// "OrderFillReceiveInfoController": the list of saved roles; `model` set in order mode. The
// user centre opens it through the routed interface with the closing block alone.
class OrderFillReceiveInfoScreen : public ReceiveRoleListScreen {
 public:
  std::shared_ptr<OrderConfigModel> model;
  std::function<void()> respondReceiveInfo;
};

// "OrderFillIncrementViewController": the value-added service form.
class OrderFillIncrementScreen {
 public:
  virtual ~OrderFillIncrementScreen() = default;
  virtual void SetIdIncrementModel(const std::shared_ptr<OrderIdIncrementModel>& model) = 0;
  std::weak_ptr<OrderFillIncrementInfoDelegate> delegate;
};

}  // namespace vorn
