/*
 * Fills one reusable menu row from its record and decides where the status text comes from.
 * Depending on the record's status type, setModel reads the gesture lock setting from the local
 * store, asks the server about the trade password, or hides the label. Both answers end in
 * setStatusLabelIsOn. The server's answer comes later, when the cell may already show another
 * record, so it is matched against the model first.
 */
#include "me/center/MeInfoCenterCell.h"

#include "account/requests/NetTradePassWordUserSettingModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "store/SettingProfileManager.h"

namespace vorn {

MeInfoCenterCell::MeInfoCenterCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 20, 20});
  icon->setName("iconImage");
  auto title = std::make_shared<ui::Label>(ui::Rect{60, 0, 180, 44});
  title->setName("titleLabel");
  auto status = std::make_shared<ui::Label>(ui::Rect{240, 12, 50, 20});
  status->setName("statusTypeLabel");
  auto dot = std::make_shared<ui::View>(ui::Rect{290, 18, 8, 8});
  dot->setName("messageView");
  dot->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
  for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(title),
                                                 std::static_pointer_cast<ui::View>(status), dot})
    addSubview(view);
  // The outlets are weak and the cell's subview list keeps the views alive, which is why each use
  // locks and tests them.
  iconImage = icon;
  titleLabel = title;
  statusTypeLabel = status;
  messageView = dot;
}

void MeInfoCenterCell::setModel(const std::shared_ptr<MeInfoCenterModel>& row) {
  // The record is stored before any request goes out, because askTradePasswordStatus remembers it
  // to recognise its own answer. A null record clears the model and leaves the views as they are.
  model = row;
  if (!row) return;
  auto status = statusTypeLabel.lock();
  // A reused cell may have had its label hidden by a row without a status, so it is shown again
  // before the type is looked at.
  if (status) status->setHidden(false);
  const long long statusType = row->CellItemStatusType.intValue();
  auto user = NetCenter::defaultCenter()->loginUser();
  if (statusType == 2) {
    askTradePasswordStatus();
  } else if (statusType == 1) {
    // With no user the setting is looked up under an empty id.
    setStatusLabelIsOn(SettingProfileManager::getIsGesturePassWordOnWithUserId(user ? user->UserID : std::string()));
  } else {
    if (status) status->setHidden(true);
  }
  if (auto icon = iconImage.lock()) icon->setImage(ui::Image::imageNamed(row->cellItemHeadImage.stringValue()));
  if (auto title = titleLabel.lock()) title->setText(row->cellItemTitle.stringValue());
  if (auto dot = messageView.lock()) dot->setHidden(!row->cellNewMessage.boolValue());
}

void MeInfoCenterCell::askTradePasswordStatus() {
  auto user = NetCenter::defaultCenter()->loginUser();
  auto request = NetRestDoBaseModel::create<NetTradePassWordUserSettingModel>();
  request->pamaToken = user ? user->Token : std::string();
  // Not registered with the screen; a row that is gone (or shows another row by now) ignores the
  // answer, and a failure leaves the text as it was.
  std::weak_ptr<MeInfoCenterModel> asked = model;
  startGuardedRequest(*this, request, platform::Value(),
                      [asked](MeInfoCenterCell& self, const std::shared_ptr<NetTradePassWordUserSettingModel>& request) {
                        // Cells are reused while scrolling: if record A asked and the cell now
                        // holds record B, the pointers differ and A's answer is dropped.
                        if (self.model != asked.lock()) return;
                        self.setStatusLabelIsOn(request->BizResult.boolValue());
                      });
}

void MeInfoCenterCell::setStatusLabelIsOn(bool isOn) {
  auto status = statusTypeLabel.lock();
  if (!status) return;
  if (isOn) {
    status->setText("已开启");
    status->setTextColor(ui::Color::rgb255(255, 255, 255));
    status->setBackgroundColor(ui::Color::rgb255(27, 154, 247));
  } else {
    status->setText("未启用");
    status->setTextColor(ui::Color::rgb255(154, 154, 154));
    status->setBackgroundColor(ui::Color::rgb255(230, 230, 230));
  }
}

}  // namespace vorn
