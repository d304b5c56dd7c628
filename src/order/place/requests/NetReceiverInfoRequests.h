#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class OrderConfigModel;

// The five requests on the buyer's saved receiving roles (zamet.mobileservice.receiverinfo.*,
// "1.0"). Each reads `code` (0: done), `message` (the reason of a refusal) and `Response`.
// Role records are OrderConfigModel objects with `serial` and `userId` taken from "Id" and
// "UserId". Main run loop only.
class NetReceiverInfoBase : public NetRestDoBaseModel {
 public:
  using Roles = std::vector<std::shared_ptr<OrderConfigModel>>;

  platform::Value code;
  platform::Value message;
  platform::Value Response;

  // A refusal (code non-zero)?
  bool isRefused() const { return code.intValue() != 0; }
  // A role record made from one role dictionary of a reply.
  static std::shared_ptr<OrderConfigModel> roleWithDictionary(const platform::Value& dict);

  const platform::PropertyTable& propertyTable() const override;

 protected:
  // After a refusal without a server text, `message` becomes `text`.
  void fillRefusalMessage(const char* text);
};

// All the user's roles (zamet.mobileservice.receiverinfo.user.get), at most 500 with a game id.
class NetReceiverInfoUserGet : public NetReceiverInfoBase {
 public:
  static constexpr std::size_t kMaxRoles = 500;
  // Set only by a reply that was not refused.
  std::shared_ptr<Roles> receiveArray;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

// The user's roles for one game, area and server (zamet.mobileservice.receiverinfo.info.get).
class NetReceiverInfoGet : public NetReceiverInfoBase {
 public:
  // Set only by a reply that was not refused and holds at least one element.
  std::shared_ptr<Roles> receiveList;

  void configMutablePamas() override;
  static platform::Value getReceiverInfoWithOrderModel(const std::shared_ptr<OrderConfigModel>& model);
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

// Saves a new role (zamet.mobileservice.receiverinfo.create); Response holds "Id" and "UserId".
class NetReceiverInfoCreate : public NetReceiverInfoBase {
 public:
  void configMutablePamas() override;
  static platform::Value getReceiverInfoCreateWithModel(const std::shared_ptr<OrderConfigModel>& model);
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

// Saves a changed role (zamet.mobileservice.receiverinfo.update).
class NetReceiverInfoUpdate : public NetReceiverInfoBase {
 public:
  void configMutablePamas() override;
  static platform::Value getParamterWithOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model);
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

// Deletes a role (zamet.mobileservice.receiverinfo.delete).
class NetReceiverInfoDelete : public NetReceiverInfoBase {
 public:
  void configMutablePamas() override;
  static platform::Value getReceiverInfoDeleteParamterWithSerial(const platform::Value& serial);
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn
