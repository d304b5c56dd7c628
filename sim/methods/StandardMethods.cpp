/*
 * Fills a marketplace with its method handlers by calling one register function per group, in a
 * fixed sequence. Each function gets the same Marketplace and adds its own handlers to it; the web
 * group, for one, adds its ticket handler under a method name and a version string. Nothing is
 * returned or kept here, so the marketplace is all that the groups share in this function. A new
 * group needs its header included above and its call added below.
 */
#include "sim/methods/StandardMethods.h"

#include "sim/Marketplace.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/AppMethods.h"
#include "sim/methods/CatalogueMethods.h"
#include "sim/methods/ChatMethods.h"
#include "sim/methods/CollectionMethods.h"
#include "sim/methods/DetailMethods.h"
#include "sim/methods/GoodsMethods.h"
#include "sim/methods/HomeMethods.h"
#include "sim/methods/MeMethods.h"
#include "sim/methods/MessageMethods.h"
#include "sim/methods/MobileRechargeMethods.h"
#include "sim/methods/NewsMethods.h"
#include "sim/methods/OrderPlaceMethods.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/PaymentMethods.h"
#include "sim/methods/QuestionnaireMethods.h"
#include "sim/methods/ReceiverInfoMethods.h"
#include "sim/methods/PointCardMethods.h"
#include "sim/methods/RegistrationMethods.h"
#include "sim/methods/SearchMethods.h"
#include "sim/methods/SecurityMethods.h"
#include "sim/methods/SessionMethods.h"
#include "sim/methods/WebMethods.h"

namespace vorn::sim {

void registerStandardMethods(Marketplace& marketplace) {
  // One line per group of methods, each defined in a file of this folder.
  registerCatalogueMethods(marketplace);
  registerSearchMethods(marketplace);
  registerCollectionMethods(marketplace);
  registerDetailMethods(marketplace);
  registerGoodsMethods(marketplace);
  registerSessionMethods(marketplace);
  registerMessageMethods(marketplace);
  registerNewsMethods(marketplace);
  registerChatMethods(marketplace);
  // The ticket handler added here answers through session::loginRefused when a call has no user.
  // It needs that function when called, not the session group's registration before it.
  registerWebMethods(marketplace);
  registerAppMethods(marketplace);
  registerOrderPlaceMethods(marketplace);
  registerReceiverInfoMethods(marketplace);
  registerAccountMethods(marketplace);
  registerRegistrationMethods(marketplace);
  registerHomeMethods(marketplace);
  registerOrderFollowMethods(marketplace);
  registerPaymentMethods(marketplace);
  registerPointCardMethods(marketplace);
  registerMobileRechargeMethods(marketplace);
  registerSecurityMethods(marketplace);
  registerMeMethods(marketplace);
  registerQuestionnaireMethods(marketplace);
}

}  // namespace vorn::sim
