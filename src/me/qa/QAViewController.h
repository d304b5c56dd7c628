#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "me/requests/danxuanModel.h"
#include "platform/ui/Forward.h"

namespace vorn {

class NetRestDoInverstigationInfoGetModel;
class QusestionBgView;

// The questionnaire (scene "QAViewController" of "Main"): fetches the open questions for the
// logged-in user, shows them one at a time with up to four answers, posts each answer as it is
// tapped and moves on; after the last answer a thank-you page, and without questions a page
// saying the questionnaire is not ready. The first question's id is kept under
// "InverstigationId" for the home page's count of new questions. The question and each answer
// are as tall as their texts, one below the other, and the page scrolls where the screen ends.
// Main run loop only.
class QAViewController : public BaseViewController, public UIViewControllerLoginStatusDelegate {
 public:
  static constexpr const char* kInverstigationIdKey = "InverstigationId";
  static constexpr int kAnswerCount = 4;

  long long index = 0;
  danxuanModel::List dataArr;
  std::vector<std::shared_ptr<ui::Button>> answerArr;  // A, B, C, D
  std::shared_ptr<NetRestDoInverstigationInfoGetModel> InfoListModel;
  std::shared_ptr<QusestionBgView> bgView;
  std::weak_ptr<ui::View> QAView;
  std::weak_ptr<ui::Label> questionLabel;
  std::weak_ptr<ui::Button> AanswerBtn, BanswerBtn, CanswerBtn, DanswerBtn;
  std::weak_ptr<ui::Label> itemCountLab;
  // An answer is on its way: further taps wait for it.
  bool isCommitting = false;
  // The last question was answered: the thank-you page stays until the screen is closed.
  bool isFinished = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  std::string className() const override { return "QAViewController"; }

  void higherConfig();
  void uiConfig();
  void loadQAData();
  void reloadQAview();
  void commitAnswer(ui::Control& sender);
  void EventRespondWithUserLoginStatus(unsigned status) override;
  // Now as "yyyy-MM-dd HH:mm:ss" in the device's time zone.
  static std::string configSignTime();

 private:
  // Sizes the question and the answers shown to their texts, each below the one before (today's
  // places at least, so that short texts keep them), and the page's scrolling to the panel.
  void layoutPanel();
  // The page scrolls over what it shows: the panel or the empty and thank-you page.
  void fitScrollingTo(const ui::View& shown);
  void showBgView(int type);

  std::weak_ptr<ui::ScrollView> scrollView_;
  void questionsArrived(const NetRestDoInverstigationInfoGetModel& request);
  void answerAccepted();
  void answerFailed(ui::Button& button);
};

// Registers "QAViewController" of "Main" and the nib "QuestionBgView".
void registerQuestionnaireScenes();

}  // namespace vorn
