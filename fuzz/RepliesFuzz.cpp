// Every request class's reply mapping: the reply as it came, and the same as the BizResult of a
// success, read by the class as its screens have it read (every property it exports afterwards).
// The list holds every request class of the app; tests/layers checks that none is missing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "account/requests/NetQuickLoginSendSMSModel.h"
#include "account/requests/NetQuickLoginValSMSNumModel.h"
#include "account/login/NetRestDoLoginModel.h"
#include "account/login/NetRestDoPassPortRequestTokenModel.h"
#include "account/login/NetRestDoUnityLoginModel.h"
#include "account/password/NetFindPassWordModel.h"
#include "account/password/NetFindPassWordValSMSModel.h"
#include "account/password/NetFindPwdSendSms.h"
#include "account/password/NetFindRestPassWordModel.h"
#include "account/password/NetSetNewPwdModel.h"
#include "account/register/NetBindUserModel.h"
#include "account/register/NetRestDoSignCheckMobile.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "account/register/NetSignUserInfoModel.h"
#include "account/register/NetSignValSMSModel.h"
#include "account/requests/NetTradePassWordGetSMSModel.h"
#include "account/requests/NetTradePassWordSetLockTimeGetModel.h"
#include "account/trade/NetTradePassWordSetModel.h"
#include "account/requests/NetTradePassWordUserSettingModel.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "account/unlock/NetOrderAssistantPostModel.h"
#include "account/verify/NetLoginValidateQuestionModel.h"
#include "account/verify/NetRestDoLoginBindPhoneNumModel.h"
#include "account/verify/NetRestDoLoginReSendSMSModel.h"
#include "account/verify/NetRestDoLoginSMSModel.h"
#include "account/verify/NetRestDoValDeviceModel.h"
#include "catalogue/requests/NetBizcategoryCateModel.h"
#include "catalogue/requests/NetBizcategorySubCateModel.h"
#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "catalogue/requests/NetChooseGameCampModel.h"
#include "catalogue/requests/NetChooseGameServerModel.h"
#include "catalogue/requests/NetGameListInfoModel.h"
#include "catalogue/requests/NetGameListVersionModel.h"
#include "chat/NetChatCsaccountGet.h"
#include "chat/NetChatUseraccountGetModel.h"
#include "foundation/app/NetUserTempIdentity.h"
#include "foundation/app/NetVersionUpdateModel.h"
#include "me/feedback/NetRestDoFeedBackModel.h"
#include "me/requests/NetInverstigationCountModel.h"
#include "me/requests/NetRestDoInverstigationInfoGetModel.h"
#include "me/requests/NetCheckSignModel.h"
#include "me/requests/NetGetScoreModel.h"
#include "me/requests/NetScoreDetailModel.h"
#include "me/requests/NetSignModel.h"
#include "messages/NetMessageBroadcastGetModel.h"
#include "messages/NetMessageGetModel.h"
#include "messages/NetMessageNewsEntityGet.h"
#include "messages/NetUserMessageRssModel.h"
#include "messages/NetUserMessageSetModel.h"
#include "news/NetNewsGetChannel.h"
#include "order/follow/buyer/NetIDBuyerReginfoModel.h"
#include "order/follow/detail/NetCSRchxOpenModel.h"
#include "order/follow/detail/NetIDGetOrderImagesModel.h"
#include "order/follow/list/NetRestDoTradeGetModel.h"
#include "order/follow/requests/NetAccountOrderDetailModel.h"
#include "order/follow/requests/NetCostModel.h"
#include "order/follow/requests/NetOrderCenterDetail.h"
#include "order/follow/requests/NetOrderCenterSearchModel.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/place/requests/NetAccountBizDetailModel.h"
#include "order/place/requests/NetGoldBizDetailModel.h"
#include "order/place/requests/NetOrderConfigModel.h"
#include "order/place/requests/NetOrderCreatModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "payment/requests/NetAliPayModel.h"
#include "payment/requests/NetCardOrderReplyModel.h"
#include "payment/requests/NetCardSecretInfoModel.h"
#include "payment/requests/NetChargeStatusModel.h"
#include "payment/requests/NetDirectLokit.h"
#include "payment/requests/NetEncrKeyModel.h"
#include "payment/requests/NetLoKitSecretGetModel.h"
#include "payment/requests/NetLokitGetModel.h"
#include "payment/requests/NetReceiveConfirmModel.h"
#include "payment/requests/NetSeedSmsModel.h"
#include "recharge/requests/NetBizDetailModel.h"
#include "recharge/requests/NetFlowSizeModel.h"
#include "recharge/requests/NetGetBizofferIdModel.h"
#include "recharge/requests/NetPhoneHistoryModel.h"
#include "recharge/requests/NetPointCardModel.h"
#include "recharge/requests/NetPointSubCardModel.h"
#include "recharge/requests/NetPostBizModel.h"
#include "recharge/requests/NetQQCateModel.h"
#include "recharge/requests/NetQQHistoryModel.h"
#include "recharge/requests/NetQQSubCateModel.h"
#include "recharge/requests/NetRechargeTypeModel.h"
#include "search/NetSearchModel.h"
#include "search/requests/NetSelectKeyWordModel.h"
#include "session/NetRemoteNotificationPostModel.h"
#include "session/NetRemoteNotificationUnbindModel.h"
#include "shell/NetPosterGetModel.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/NetCollectionDeleteModel.h"
#include "storefront/NetCollectionGetInfoModel.h"
#include "storefront/NetCollectionGetListModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "storefront/detail/NetAccountDetailModel.h"
#include "storefront/detail/NetAssureDetailModel.h"
#include "storefront/detail/NetWaresDetailModel.h"
#include "storefront/home/NetIndexActionModel.h"
#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"
#include "platform/http/JsonReply.h"

namespace {

// The request classes, by name.
#define VORN_REQUEST_CLASSES(X) \
  X(NetAccountBizDetailModel) \
  X(NetAccountDetailModel) \
  X(NetAccountOrderDetailModel) \
  X(NetAliPayModel) \
  X(NetAssureDetailModel) \
  X(NetBindUserModel) \
  X(NetBizDetailModel) \
  X(NetBizcategoryCateModel) \
  X(NetBizcategorySubCateModel) \
  X(NetCSRchxOpenModel) \
  X(NetCardOrderReplyModel) \
  X(NetCardSecretInfoModel) \
  X(NetChargeStatusModel) \
  X(NetChatCsaccountGet) \
  X(NetChatUseraccountGetModel) \
  X(NetCheckSignModel) \
  X(NetChooseGameAreaModel) \
  X(NetChooseGameCampModel) \
  X(NetChooseGameServerModel) \
  X(NetCollectionCreatInfoModel) \
  X(NetCollectionDeleteModel) \
  X(NetCollectionGetInfoModel) \
  X(NetCollectionGetListModel) \
  X(NetCostModel) \
  X(NetDirectLokit) \
  X(NetEncrKeyModel) \
  X(NetFindPassWordModel) \
  X(NetFindPassWordValSMSModel) \
  X(NetFindPwdSendSms) \
  X(NetFindRestPassWordModel) \
  X(NetFlowSizeModel) \
  X(NetGameListInfoModel) \
  X(NetGameListVersionModel) \
  X(NetGetBizofferIdModel) \
  X(NetGetScoreModel) \
  X(NetGoldBizDetailModel) \
  X(NetGoldOrderPostModel) \
  X(NetIDBuyerReginfoModel) \
  X(NetIDGetOrderImagesModel) \
  X(NetIDOrderConfigModel) \
  X(NetIDOrderCreatModel) \
  X(NetIndexActionModel) \
  X(NetInverstigationCountModel) \
  X(NetLoKitSecretGetModel) \
  X(NetLoginValidateQuestionModel) \
  X(NetLokitGetModel) \
  X(NetMessageBroadcastGetModel) \
  X(NetMessageGetModel) \
  X(NetMessageNewsEntityGet) \
  X(NetMessagePushGetModel) \
  X(NetNewsGetChannel) \
  X(NetOrderAssistantPostModel) \
  X(NetOrderCenterDetail) \
  X(NetOrderCenterSearchModel) \
  X(NetOrderConfigModel) \
  X(NetOrderCreatModel) \
  X(NetOrderDetailModel) \
  X(NetPhoneHistoryModel) \
  X(NetPointCardModel) \
  X(NetPointSubCardModel) \
  X(NetPostBizModel) \
  X(NetPosterGetModel) \
  X(NetQQCateModel) \
  X(NetQQHistoryModel) \
  X(NetQQSubCateModel) \
  X(NetQuickLoginSendSMSModel) \
  X(NetQuickLoginValSMSNumModel) \
  X(NetReceiveConfirmModel) \
  X(NetReceiverInfoBase) \
  X(NetReceiverInfoCreate) \
  X(NetReceiverInfoDelete) \
  X(NetReceiverInfoGet) \
  X(NetReceiverInfoUpdate) \
  X(NetReceiverInfoUserGet) \
  X(NetRechargeTypeModel) \
  X(NetRemoteNotificationPostModel) \
  X(NetRemoteNotificationUnbindModel) \
  X(NetRestDoFeedBackModel) \
  X(NetRestDoInverstigationInfoGetModel) \
  X(NetRestDoInvestigationModel) \
  X(NetRestDoLoginBindPhoneNumModel) \
  X(NetRestDoLoginModel) \
  X(NetRestDoLoginReSendSMSModel) \
  X(NetRestDoLoginSMSModel) \
  X(NetRestDoPassPortRequestTokenModel) \
  X(NetRestDoSearchProductListModel) \
  X(NetRestDoSignCheckMobile) \
  X(NetRestDoSignSMSModel) \
  X(NetRestDoTradeGetModel) \
  X(NetRestDoUnityLoginModel) \
  X(NetRestDoValDeviceModel) \
  X(NetScoreDetailModel) \
  X(NetSearchModel) \
  X(NetSeedSmsModel) \
  X(NetSelectKeyWordModel) \
  X(NetSetNewPwdModel) \
  X(NetSignModel) \
  X(NetSignUserInfoModel) \
  X(NetSignValSMSModel) \
  X(NetTradePassWordGetSMSModel) \
  X(NetTradePassWordSetLockTimeGetModel) \
  X(NetTradePassWordSetModel) \
  X(NetTradePassWordUserSettingModel) \
  X(NetTradePassWordValSMSModel) \
  X(NetUserMessageRssModel) \
  X(NetUserMessageSetModel) \
  X(NetUserTempIdentity) \
  X(NetVersionUpdateModel) \
  X(NetWaresDetailModel)

// Makes one request of the class, hands it the reply as if it had arrived, then reads back what
// the mapping stored. It returns nothing and compares nothing: a failure shows as a crash, a
// sanitizer report or an exception that nobody catches. Request must be a class that create can
// make and that has downFinishConfigDataWith and propertyTable. The two row lists are optional and
// are looked for at compile time, so a class without them still builds.
template <class Request>
void feed(const platform::Value& reply) {
  // A new request for each call, so the fields filled from the bare reply are not there when the
  // wrapped one is mapped.
  auto request = vorn::NetRestDoBaseModel::create<Request>();
  // The mapping has to take any JSON shape here: the same value goes to every class, so a class
  // that expects a dictionary may get an array, a number or a string.
  request->downFinishConfigDataWith(reply);
  // Offer rows read their offer when shown: read every one, as scrolling through the list would.
  if constexpr (requires { request->dataArray.front()->model.get(); }) {
    // The front() in the condition above is only type-checked, never run, so an empty dataArray is
    // fine and the loop simply does nothing. Rows may be null and are passed over.
    for (const auto& row : request->dataArray)
      if (row) (void)row->model.get();
  }
  // The same reading for classes that keep their rows in a list inside resultModel. This condition
  // asks only that the list exists, while the one for dataArray also asks for the row's model. A
  // class whose resultModel has a list must therefore have rows with a model that has get(), or
  // this function will not compile for it.
  if constexpr (requires { request->resultModel->list; }) {
    // Either may be unset after a reply that did not fill it. The order of the two tests matters,
    // since list is reached through resultModel.
    if (request->resultModel && request->resultModel->list)
      for (const auto& row : *request->resultModel->list)
        if (row) (void)row->model.get();
  }
  // Starts as an object, so a class with nothing to export dumps as {} and not as null. The dump
  // at the end walks every collected value. Its replace handler puts the replacement character
  // where a string is not valid UTF-8; the library's default would throw there and end the run on
  // text that merely came in the reply.
  nlohmann::json exported = nlohmann::json::object();
  // The table gives the properties to read, so a property added to a class's table is covered here
  // without a change.
  for (const auto& property : request->propertyTable().properties()) {
    // Declared inside the loop, so each getter starts from null and cannot leave its value to the
    // next property.
    nlohmann::json value;
    // A getter that returns false leaves its property out of the export. Values are stored by
    // name, so if two properties shared a name the later one would replace the earlier.
    if (property.get(request.get(), value)) exported[property.name] = std::move(value);
  }
  (void)exported.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// libFuzzer calls this once, before the first input, so the root is set before any request class
// can read or write a kept reply. The process id in the name keeps fuzzers running side by side
// apart: process 4321 uses vorn-fuzz-replies-4321 in the temporary folder. All inputs of one
// process share that folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Some replies are kept as they arrive (the game list, the home page, the score): in a folder
  // of the target's own.
  platform::Home::setRoot(std::filesystem::temp_directory_path() / ("vorn-fuzz-replies-" + std::to_string(::getpid())));
  return 0;
}

// Parses the input once and feeds it to every listed class in two forms, bare and wrapped as a
// success. The run loop is emptied before returning, so work queued by a mapping runs under the
// input that caused it and not during a later one. By then feed has let go of its requests, so
// queued work cannot count on feed to keep them alive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input has no terminating zero, so its length must go with it.
  auto parsed = platform::http::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  // Text the parser refuses ends here, and no class sees it. Returning 0 still counts it as an
  // ordinary input.
  if (!parsed) return 0;
  const platform::Value reply = *parsed;
  // The nested braces make an object, because each inner pair starts with a string. The input
  // [1,2] becomes {"Status":0,"BizResult":[1,2]}. An arbitrary input seldom has this envelope
  // itself, so without the wrapping the mapping of a successful reply would hardly be reached.
  const platform::Value success(nlohmann::json{{"Status", 0}, {"BizResult", reply.json()}});
// Both statements carry their own semicolon, which is why the expansion below has none. The macro
// adds vorn:: itself, so the list must hold bare names of classes in that namespace, with their
// headers included above.
#define VORN_FEED(Request) \
  feed<vorn::Request>(reply); \
  feed<vorn::Request>(success);
  // Each entry turns into two calls: X(NetCostModel) becomes feed<vorn::NetCostModel>(reply);
  // feed<vorn::NetCostModel>(success);. Classes run in list order within one process, so a reply
  // kept by one can already be there when a later one runs.
  VORN_REQUEST_CLASSES(VORN_FEED)
#undef VORN_FEED
  // What the replies left to be written at the end of the turn.
  platform::RunLoop::main().run_pending();
  return 0;
}
