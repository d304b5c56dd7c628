/*
 * Pins how records are filled from JSON data and written back. A record class lists its members in
 * a property table, and three paths use it: key-value filling, which leaves a text in a dictionary
 * property unparsed; the typed import, which turns such JSON texts into dictionaries; and the
 * export, which writes the properties out again. Dates pass through one transformer whose results
 * depend on the default time zone, so a test that changes the zone also changes what local() means
 * from then on. The last part covers whole arrays of records in both directions.
 */
#include "foundation/records/BaseDataModel.h"
#include "foundation/records/RecordLists.h"

#include "platform/core/Calendar.h"
#include "platform/core/Json.h"
#include "platform/core/TimeZone.h"
#include "support/AppTest.h"

namespace {

using platform::Date;
using platform::Json;
using platform::Value;
using vorn::BaseDataModel;
using vorn::RecordValueTransformer;

// A record with one property of each kind the app declares.
class OfferRecord : public BaseDataModel {
 public:
  Value BizOfferId;        // kept as it comes
  std::string GameName;    // a text
  // A plain number has no empty state, so a null on import sets it to 0.
  long long ServiceType = 0;
  // Empty when the date is missing or its text cannot be read.
  std::optional<Date> CreatedDate;
  Value inputDict;         // a dictionary
  Value ResultData;        // a changeable dictionary

  const platform::PropertyTable& propertyTable() const override {
    // Built once, on the first call, and shared by all records of the class. The table is the link
    // between a key and a member: the string is the name used in the data, and a member left out
    // would be treated as an unknown key. addDictionary, unlike add, marks a Value whose texts the
    // typed import parses; BizOfferId is a Value too, but a text in it stays a text.
    static const platform::PropertyTable table = vorn::RecordProperties<OfferRecord>()
                                                     .inherit(BaseDataModel::staticPropertyTable())
                                                     .add("BizOfferId", &OfferRecord::BizOfferId)
                                                     .add("GameName", &OfferRecord::GameName)
                                                     .add("ServiceType", &OfferRecord::ServiceType)
                                                     .add("CreatedDate", &OfferRecord::CreatedDate)
                                                     .addDictionary("inputDict", &OfferRecord::inputDict)
                                                     .addDictionary("ResultData", &OfferRecord::ResultData);
    return table;
  }
};

class BaseDataModelTest : public vorn::test::AppTest {
 protected:
  // Reads the parts as a wall clock time in the default time zone at the moment of the call. The
  // expected offsets below show that the fixture starts at +0800.
  static Date local(int year, int month, int day, int hour, int minute, int second) {
    platform::DateComponents c;
    c.year = year, c.month = month, c.day = day, c.hour = hour, c.minute = minute, c.second = second;
    return platform::Calendar().dateFromComponents(c);
  }
};

TEST_F(BaseDataModelTest, KeyValueFillingKeepsValuesAndIgnoresUnknownKeys) {
  OfferRecord record;
  // The keys cover several sorts of mismatch: a number for a text gives 42 as text, a text for a
  // number gives 3, and keys without a property are dropped without an error.
  record.setValuesForKeysWithDictionary(Json{{"BizOfferId", 1234567},
                                             {"GameName", 42},
                                             {"ServiceType", "3"},
                                             {"inputDict", "{\"a\":1}"},
                                             {"ResultData", nullptr},
                                             {"UnknownKey", "ignored"},
                                             {"Another", Json::array({1, 2})}});
  EXPECT_TRUE(record.BizOfferId.isNumber());  // a number stays a number
  EXPECT_EQ(record.BizOfferId.intValue(), 1234567);
  EXPECT_EQ(record.GameName, "42");
  EXPECT_EQ(record.ServiceType, 3);
  EXPECT_TRUE(record.inputDict.isString());  // filling does not convert
  EXPECT_TRUE(record.ResultData.isNull());   // a JSON null is kept apart from nothing
  EXPECT_TRUE(record.valueForKey("UnknownKey").isNil());

  // Setting one unknown key directly is ignored too.
  record.setValueForKey(Json("x"), "NoSuchProperty");
  // No check follows these two calls; they pass by returning without throwing.
  record.setValueForUndefinedKey(Json("x"), "NoSuchProperty");

  // A dictionary that is not one fills nothing.
  OfferRecord untouched;
  untouched.setValuesForKeysWithDictionary(Json::array({1}));
  EXPECT_TRUE(untouched.BizOfferId.isNil());
}

TEST_F(BaseDataModelTest, TextsReadIntoDatesByTheThreeFormats) {
  struct Case {
    const char* text;
    std::optional<Date> date;
  };
  // An offset in the text decides the moment, and the plain forms use the device's zone. With the
  // device at +0800, 10:30:05+0000 is 18:30:05 there; 18:30:05-0500 is 23:30:05 in UTC, and eight
  // hours more give 07:30:05 on the 16th. The whole text has to match a format, so a missing time
  // or trailing words give no date.
  const Case cases[] = {
      {"2026-01-15 18:30:05", local(2026, 1, 15, 18, 30, 5)},              // the device's zone
      {"2026-01-15T18:30:05", local(2026, 1, 15, 18, 30, 5)},
      {"2026-01-15T18:30:05+0800", local(2026, 1, 15, 18, 30, 5)},
      {"2026-01-15T10:30:05+0000", local(2026, 1, 15, 18, 30, 5)},
      {"2026-01-15T18:30:05-0500", local(2026, 1, 16, 7, 30, 5)},
      {"2026/01/15 18:30:05", std::nullopt},                                // slashes
      {"2026-01-15", std::nullopt},
      {"2026-01-15 18:30:05 trailing", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RecordValueTransformer::dateFromString(c.text), c.date);
    // The same text goes through the typed import. An unreadable date leaves the property empty
    // but must not cost the whole record.
    auto record = BaseDataModel::modelWithDictionary<OfferRecord>(Value(Json{{"CreatedDate", c.text}}));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->CreatedDate, c.date);
  }
  // Another device zone reads the plain forms in that zone.
  platform::TimeZone::setDefaultTimeZone("UTC");
  EXPECT_EQ(RecordValueTransformer::dateFromString("2026-01-15 10:30:05"), local(2026, 1, 15, 10, 30, 5));
  // local() follows the changed zone as well, so the fixed number anchors both: 20468 days since
  // 1970 times 86400 is 1768435200, and 10:30:05 adds 37805.
  EXPECT_EQ(RecordValueTransformer::dateFromString("2026-01-15 10:30:05")->seconds, 1768473005);
}

TEST_F(BaseDataModelTest, DictionaryConversionsOfTheTypedImport) {
  struct Case {
    const char* name;
    Json value;
    Json expected;  // the property afterwards; "nil" for no value
  };
  // Stands for no value. The text itself cannot come out as a result, since a text that is not a
  // JSON object or array is dropped.
  const Json nil = "nil";
  // An empty array becomes an empty dictionary, but an array with elements is kept as it is, also
  // when it arrives as text. The text 12 is valid JSON but neither an object nor an array, so it
  // leaves nothing.
  const Case cases[] = {
      {"empty array", Json::array(), Json::object()},
      {"array with elements", Json::array({1, 2}), Json::array({1, 2})},
      {"JSON object text", "{\"Key\":\"abc\",\"Count\":3}", Json{{"Key", "abc"}, {"Count", 3}}},
      {"JSON array text", "[1]", Json::array({1})},
      {"text that is not JSON", "not json", nil},
      {"JSON scalar text", "12", nil},
      {"dictionary", Json{{"a", 1}}, Json{{"a", 1}}},
      {"null", nullptr, nil},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both dictionary properties are tried, since each is registered on its own and the two must
    // convert alike.
    for (const char* key : {"inputDict", "ResultData"}) {
      SCOPED_TRACE(key);
      auto record = BaseDataModel::modelWithDictionary<OfferRecord>(Value(Json{{key, c.value}}));
      ASSERT_TRUE(record);
      // Read by key, because the loop knows the property just by its name.
      const Value got = record->valueForKey(key);
      if (c.expected == nil) EXPECT_TRUE(got.isNil()) << got.description();
      else EXPECT_EQ(got.json(), c.expected);
    }
  }
}

TEST_F(BaseDataModelTest, TypedImportSetsWhatItFindsAndNeverFailsOnAMissingKey) {
  auto record = BaseDataModel::modelWithDictionary<OfferRecord>(
      Value(Json{{"GameName", "问道"}, {"ServiceType", 7}, {"BizOfferId", nullptr}, {"Unknown", 1}}));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GameName, "问道");
  EXPECT_EQ(record->ServiceType, 7);
  EXPECT_TRUE(record->BizOfferId.isNil());  // null clears on import
  // Its key was absent, so the member keeps its initial state.
  EXPECT_FALSE(record->CreatedDate);

  // Input that is not a dictionary gives a null pointer, not an empty record; the empty dictionary
  // below is enough to get one.
  EXPECT_FALSE(BaseDataModel::modelWithDictionary<OfferRecord>(Value(Json::array())));
  EXPECT_FALSE(BaseDataModel::modelWithDictionary<OfferRecord>(Value("text")));
  EXPECT_FALSE(BaseDataModel::modelWithJsonText<OfferRecord>("not json"));
  EXPECT_TRUE(BaseDataModel::modelWithJsonText<OfferRecord>("{}"));

  // Import into a filled record replaces the keys it holds; a null clears.
  record->importDictionary(Json{{"ServiceType", nullptr}, {"GameName", "梦幻西游"}});
  EXPECT_EQ(record->ServiceType, 0);
  EXPECT_EQ(record->GameName, "梦幻西游");
  // The flag must be down again once the import has returned.
  EXPECT_FALSE(record->isImporting());
}

TEST_F(BaseDataModelTest, ExportWritesEveryPropertyAndDatesWithTheDeviceOffset) {
  OfferRecord record;
  record.BizOfferId = Value("OF-1");
  record.GameName = "问道";
  record.ServiceType = 3;
  record.CreatedDate = local(2026, 1, 15, 18, 30, 5);
  record.ResultData = Value(Json::object());
  const Json exported = record.exportJson();
  // A property without a value, here inputDict, is written as null and not left out.
  EXPECT_EQ(exported, (Json{{"BizOfferId", "OF-1"},
                            {"GameName", "问道"},
                            {"ServiceType", 3},
                            {"CreatedDate", "2026-01-15T18:30:05+0800"},
                            {"inputDict", nullptr},
                            {"ResultData", Json::object()}}));
  // The text has its keys in byte order, not in table order: capitals sort before small letters,
  // which puts inputDict last.
  EXPECT_EQ(record.exportJsonText(),
            R"({"BizOfferId":"OF-1","CreatedDate":"2026-01-15T18:30:05+0800","GameName":"问道","ResultData":{},)"
            R"("ServiceType":3,"inputDict":null})");
  EXPECT_EQ(RecordValueTransformer::stringFromDate(record.CreatedDate.value()), "2026-01-15T18:30:05+0800");

  platform::TimeZone::setDefaultTimeZone("America/New_York");
  // The moment is unchanged and just its text moves: 18:30:05 at +0800 is 10:30:05 in UTC, and
  // five hours less is 05:30:05.
  EXPECT_EQ(RecordValueTransformer::stringFromDate(record.CreatedDate.value()), "2026-01-15T05:30:05-0500");

  // Export and import give the record back.
  auto copy = BaseDataModel::modelWithJsonText<OfferRecord>(record.exportJsonText());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->exportJson(), record.exportJson());
  // The exported text carries its offset, so the moment survives although the zone was changed
  // since the date was set. The text holds whole seconds, which is enough as local() sets no
  // fraction.
  EXPECT_EQ(copy->CreatedDate, record.CreatedDate);
}

TEST_F(BaseDataModelTest, DatesByKeyValueFilling) {
  OfferRecord record;
  record.setValuesForKeysWithDictionary(Json{{"CreatedDate", "2026-01-15 18:30:05"}});
  EXPECT_EQ(record.CreatedDate, local(2026, 1, 15, 18, 30, 5));
  // A number is taken as seconds since 1970. This one is the same moment as the text above:
  // 10:30:05 in UTC is 18:30:05 at +0800.
  record.setValuesForKeysWithDictionary(Json{{"CreatedDate", 1768473005}});
  EXPECT_EQ(record.CreatedDate, Date{1768473005});
  record.setValuesForKeysWithDictionary(Json{{"CreatedDate", "15/01/2026"}});
  // A text that cannot be read clears the date that was there.
  EXPECT_FALSE(record.CreatedDate);
  EXPECT_TRUE(record.valueForKey("CreatedDate").isNil());
}

}  // namespace

namespace {

// A reply's array as records: elements in order, a non-dictionary as an empty record or skipped,
// anything but an array as none; and back to an array of dictionaries.
TEST_F(BaseDataModelTest, RecordsFromAReplyArray) {
  const Json array = Json::parse(R"([{"GameName": "A", "ServiceType": 2}, 7, {"GameName": "B", "Unknown": 1}])");
  // By default the 7 becomes an empty record, so a record's index still matches its element's
  // index.
  auto records = vorn::recordsFromArray<OfferRecord>(array);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->GameName, "A");
  EXPECT_EQ(records[0]->ServiceType, 2);
  EXPECT_EQ(records[1]->GameName, "");
  EXPECT_EQ(records[2]->GameName, "B");

  // Skip drops the 7 instead, and B moves from index 2 to index 1.
  auto kept = vorn::recordsFromArray<OfferRecord>(Value(array), vorn::NonDictionary::Skip);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1]->GameName, "B");

  // The text [] is a JSON string here and is not parsed, so it counts as no array.
  for (const Json& notAnArray : {Json(), Json::object(), Json("[]"), Json(3)}) {
    EXPECT_TRUE(vorn::recordsFromArray<OfferRecord>(notAnArray).empty()) << notAnArray.dump();
  }
  EXPECT_TRUE(vorn::recordsFromArray<OfferRecord>(Value()).empty());

  Json out;
  // An empty list gives false and leaves the output as it was, here the null it was created with.
  EXPECT_FALSE(vorn::arrayOfRecords(std::vector<std::shared_ptr<OfferRecord>>{}, out));
  EXPECT_TRUE(out.is_null());
  // A null pointer is written as an empty dictionary, which keeps the positions and gives the
  // count of 3.
  kept.push_back(nullptr);
  ASSERT_TRUE(vorn::arrayOfRecords(kept, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1]["GameName"], "B");
  EXPECT_EQ(out[2], Json::object());
}

}  // namespace
