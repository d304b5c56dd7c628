#pragma once

#include "platform/core/Value.h"

namespace vorn {

// The reading the sign-in replies share, after the request base's: for a Status-0 reply, the
// keys of BizResult.ResultData (when a dictionary) onto the request, then, when its ResultNo is
// 0, those of BizResult.Ticket (when a dictionary): the logged-in user's Token, UserID and
// UserName. `Model` is a request with a ResultNo.
template <class Model>
void readResultDataAndTicket(Model& model, const platform::Value& reply) {
  const platform::Value status = reply["Status"];
  if (!status.isNumber() || status.intValue() != 0) return;
  const platform::Value biz = reply["BizResult"];
  if (const platform::Value data = biz["ResultData"]; data.isObject()) model.setValuesForKeysWithDictionary(data);
  if (model.ResultNo.intValue() != 0) return;
  if (const platform::Value ticket = biz["Ticket"]; ticket.isObject()) model.setValuesForKeysWithDictionary(ticket);
}

}  // namespace vorn
