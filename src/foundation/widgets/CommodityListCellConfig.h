#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "search/records/DataSearchModel.h"

namespace vorn {

// The offer a row shows. A reply of thousands of offers becomes rows at once, yet a frame shows
// a handful: a row made from a reply keeps its part of the reply and reads the offer from it the
// first time the offer is asked for, then keeps it. Reads as the shared pointer it stands for;
// a copy hands out the same offer. Main thread only.
class CommodityListOffer {
 public:
  // Fills an offer from its part of a reply.
  using Reader = void (*)(DataSearchModel& offer, const platform::Value& element);

  CommodityListOffer() = default;
  CommodityListOffer(std::nullptr_t) {}  // NOLINT: stands for a null pointer
  CommodityListOffer(std::shared_ptr<DataSearchModel> model) : model_(std::move(model)) {}  // NOLINT
  // The offer `reader` fills from `element` when first asked for, with equipmentTitleH then set
  // to `titleHeight` (the height its row was measured with).
  CommodityListOffer(platform::Value element, Reader reader, int titleHeight)
      : element_(std::move(element)), reader_(reader), titleHeight_(titleHeight) {}
  CommodityListOffer(const CommodityListOffer& other) : model_(other.get()) {}
  CommodityListOffer(CommodityListOffer&&) noexcept = default;
  CommodityListOffer& operator=(const CommodityListOffer& other);
  CommodityListOffer& operator=(CommodityListOffer&&) noexcept = default;

  const std::shared_ptr<DataSearchModel>& get() const;
  operator const std::shared_ptr<DataSearchModel>&() const { return get(); }  // NOLINT
  DataSearchModel* operator->() const { return get().get(); }
  DataSearchModel& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Whether the offer has been read from the reply (or was given made).
  bool isRead() const { return reader_ == nullptr; }

  friend bool operator==(const CommodityListOffer& a, const CommodityListOffer& b) { return a.get() == b.get(); }
  friend bool operator==(const CommodityListOffer& a, const std::shared_ptr<DataSearchModel>& b) {
    return a.get() == b;
  }
  friend bool operator==(const CommodityListOffer& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  mutable std::shared_ptr<DataSearchModel> model_;
  mutable platform::Value element_;
  mutable Reader reader_ = nullptr;
  int titleHeight_ = 0;
};

// The description of one offer row of a goods list or of the search results: which cell shows
// it, how high it is and the offer it shows. Main thread only.
class CommodityListCellConfig {
 public:
  // The cell's class name, also its nib name and reuse identifier: "CommodityListAccountIdCell",
  // "CommodityListEquipmentCell" or "CommodityListMoneyCell".
  std::string classNameOfCell;
  double heightOfCell = 0;
  CommodityListOffer model;

  static std::shared_ptr<CommodityListCellConfig> cellConfigWithClassName(const std::string& className,
                                                                          CommodityListOffer model,
                                                                          double heightOfCell);

  // The three cells' names.
  static const std::string kAccountCell;    // "CommodityListAccountIdCell"
  static const std::string kEquipmentCell;  // "CommodityListEquipmentCell"
  static const std::string kMoneyCell;      // "CommodityListMoneyCell"

  // Whether the offer's title takes more than one line of a row's title label (the screen's
  // width less the margins and the price column, system font 15), after the picture sign that an
  // equipment row shows before the title of an offer with pictures. Sets the offer's
  // equipmentTitleH: 42 for a longer title, else 22.
  static bool measureTitle(DataSearchModel& model);
  // The same for a title not yet read into an offer (a text, or anything else read as text),
  // with the offer's picture flag (ImgIco, or HasImageIcon of a search reply).
  static bool isLongTitle(const platform::Value& title, const platform::Value& imageFlag);
  static constexpr int kLongTitleHeight = 42;
  static constexpr int kShortTitleHeight = 22;

  // The row's cell: a reusable one of classNameOfCell, else a new one (from the nib of that
  // name, its last top-level view, or made in code as that class when isNib is false) without
  // selection highlight; then filled with the row's offer. A plain cell when the class is
  // unknown; a nib nobody registered (registerWidgetNibs) is also logged as an error.
  std::shared_ptr<ui::TableViewCell> tableView(ui::TableView& tableView, bool cellForRowAtIsNib) const;
};

}  // namespace vorn
